#include "Wizards/WizardXyOffsetChoicesHelper.h"

#include "Wizards/WizardAlphaNumericChoice.h"

#include <string>
#include <utility>
#include <vector>

namespace WizardXyOffsetChoicesHelper {

WizardAlphaNumericChoice* createOffsetChoiceScreen(Wizard* wizard, UnicodeString const& title)
{
    std::vector<std::pair<UnicodeString, std::string>> options;
    options.reserve(2 * HALF_STEPS + 1);
    for (int i = -HALF_STEPS; i <= HALF_STEPS; ++i) {
        UnicodeString const text(static_cast<float>(i / 2.0), 1, 5, '0');
        options.emplace_back(text, text.toUtf8());
    }
    return new WizardAlphaNumericChoice(wizard, title, options, DEFAULT_KEY);
}

} // namespace WizardXyOffsetChoicesHelper
