/*
 * Builds the offset choice pages and turns a stored offset into one of their keys. Each option's
 * text is also its key, and optionKeyFor builds its key through the same optionText, so a stored
 * offset matches an option exactly. preselectStoredOffsets hooks the start of the wizard's
 * procedure to read the printer's stored X and Y offsets and focus the matching option on each
 * page.
 */
#include "Wizards/WizardXyOffsetChoicesHelper.h"

#include "DBus/DBusPrinter.h"
#include "Variant.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardAlphaNumericChoice.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace WizardXyOffsetChoicesHelper {

namespace {

UnicodeString optionText(int halfSteps)
{
    // Half steps become millimetres with one decimal, padded with '0' to five characters, as in
    // "+01.5" for 3 and "-20.0" for -40.
    return UnicodeString(static_cast<float>(halfSteps / 2.0), 1, 5, '0');
}

// The number a stored offset holds; false for anything that is not one.
bool readNumber(Variant const& value, double& number)
{
    if (value.isDouble() || value.isInt()) {
        number = value.getDouble();
        // Integers are accepted too; infinity and NaN are rejected so they cannot reach the
        // rounding below.
        return std::isfinite(number);
    }
    if (!value.isString()) {
        return false;
    }
    std::string const text = value.getString();
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // errno is cleared so that a range error is seen from this strtod call alone.
    errno = 0;
    number = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "1.5x" stops end at 'x' and fails.
    return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(number);
}

} // namespace

WizardAlphaNumericChoice* createOffsetChoiceScreen(Wizard* wizard, UnicodeString const& title)
{
    std::vector<std::pair<UnicodeString, std::string>> options;
    // One option per half step from -40 to +40, plus zero: 81 in all.
    options.reserve(2 * HALF_STEPS + 1);
    for (int i = -HALF_STEPS; i <= HALF_STEPS; ++i) {
        UnicodeString const text = optionText(i);
        options.emplace_back(text, text.toUtf8());
    }
    return new WizardAlphaNumericChoice(wizard, title, options, DEFAULT_KEY);
}

std::string optionKeyFor(Variant const& storedOffset)
{
    double offset = 0.0;
    if (!readNumber(storedOffset, offset)) {
        return DEFAULT_KEY;
    }
    // 1.5 gives 3 half steps, on the grid, and the key "+01.5"; 1.25 also rounds to 3 and is kept
    // only if 0.25 is within KEY_TOLERANCE; 20.5 gives 41, beyond HALF_STEPS, so DEFAULT_KEY
    // follows.
    double const halfSteps = std::round(offset * 2.0);
    bool const onGrid = std::abs(offset - halfSteps / 2.0) < WizardAlphaNumericChoice::KEY_TOLERANCE;
    if (!onGrid || std::abs(halfSteps) > HALF_STEPS) {
        return DEFAULT_KEY;
    }
    return optionText(static_cast<int>(halfSteps)).toUtf8();
}

void preselectStoredOffsets(Wizard* wizard, WizardAlphaNumericChoice* xChoice,
                            WizardAlphaNumericChoice* yChoice)
{
    DBusPrinter::getInstance()->attachStartProcedure(
        wizard->getProcedureKey(), [xChoice, yChoice](std::string const&) {
            std::map<std::string, Variant> const offsets = DBusPrinter::getInstance()->getXyOffsetIndexes();
            auto stored = [&offsets](char const* axis) {
                auto const found = offsets.find(axis);
                // An axis missing from the answer is passed on as a default Variant.
                return optionKeyFor(found != offsets.end() ? found->second : Variant());
            };
            xChoice->setFocus(stored(X_AXIS));
            yChoice->setFocus(stored(Y_AXIS));
        });
}

} // namespace WizardXyOffsetChoicesHelper
