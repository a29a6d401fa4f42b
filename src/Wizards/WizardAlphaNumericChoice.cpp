/*
 * A screen where the person turns a value input over fixed options, and which answers the
 * procedure with USER_INPUT and the chosen key. It has a current-value row and a new-value row,
 * each made of a caption, a separator and a value column aligned by the width of the untranslated
 * caption. Two keys compare as numbers when both parse as finite numbers and as strings otherwise,
 * and an empty key stands for the default. Its WizardAnswer is reset whenever the screen gains
 * focus, so it can answer again.
 */
#include "Wizards/WizardAlphaNumericChoice.h"

#include "Gui/GuiFont.h"
#include "Gui/GuiFontFactory.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiSingleButton.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr TranslatableText CURRENT_VALUE = translatable("@info:status", "Current value");
constexpr char const* SEPARATOR = " : ";

// The number a key stands for; false when the key is not a number, so that
// words never count as equal through a conversion that yields 0.
bool parseNumber(std::string const& text, double& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // errno is cleared first, so ERANGE from an overflow such as "1e999" rejects the text; a
    // trailing character, as in "0.4mm", leaves end short of the terminator and rejects it too.
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(value);
}

// The width of a text of fixed-width characters in the small font.
int textWidth(char const* text)
{
    GuiFont* font = GuiFontFactory::getFont(GuiFontFactory::SIZE_10);
    int const spacing = font != nullptr ? font->getCharSpacing() : 0;
    // Counts characters instead of measuring glyphs, so it is exact only for fixed-width text;
    // without a font it yields 0.
    return static_cast<int>(UnicodeString(text).size()) * spacing;
}

} // namespace

WizardAlphaNumericChoice::WizardAlphaNumericChoice(
    Wizard* wizard, UnicodeString const& title,
    std::vector<std::pair<UnicodeString, std::string>> const& options, std::string const& defaultKey)
    : GuiScreen(wizard), m_wizard(wizard),
      m_title_label(new GuiLabel(this, title, false, GuiFontFactory::SIZE_10)), m_title_text(title),
      m_default_key(defaultKey), m_answer(wizard)
{
    // The columns line up under the untranslated caption, whatever the language.
    int const captionWidth = textWidth(CURRENT_VALUE.getText());
    // Example with a spacing of 6: "Current value" is 13 characters, or 78 pixels, and the
    // three-character separator adds 18, giving valueX 96 and a value column 30 wide that ends at
    // x 126.
    int const valueX = captionWidth + textWidth(SEPARATOR);
    int const valueWidth = 126 - valueX;

    auto caption = [this, captionWidth](UnicodeString const& text, int y) {
        auto* label = new GuiLabel(this, text, false, GuiFontFactory::SIZE_10);
        label->setCentered(false);
        label->setRect(1, y, captionWidth, ROW_HEIGHT);
        auto* separator = new GuiLabel(this, UnicodeString(SEPARATOR), false, GuiFontFactory::SIZE_10);
        separator->setRect(captionWidth, y, textWidth(SEPARATOR), ROW_HEIGHT);
    };
    caption(getTranslation(CURRENT_VALUE), CURRENT_VALUE_Y);
    m_current_value_label = new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10);
    m_current_value_label->setRect(valueX, CURRENT_VALUE_Y, valueWidth, ROW_HEIGHT);

    caption(getTranslation("@info:status", "New value"), NEW_VALUE_Y);
    m_input = new GuiAlphaNumericInput(this, options, defaultKey, false);
    m_input->setRect(valueX, NEW_VALUE_Y, valueWidth, ROW_HEIGHT);
    m_input->setCompareFunction([this](std::string a, std::string b) { return sameKey(a, b); });
    // Sends USER_INPUT followed by the selected key, through the answer shared with the wizard.
    m_input->setCallback([this] { m_answer.send("USER_INPUT " + m_input->getValue()); });

    m_usage_tip_label = new GuiLabel(this, getTranslation("@info:usagetip", "Rotate to adjust"), false,
                                     GuiFontFactory::SIZE_10);
    m_usage_tip_label->setRect(USAGE_TIP_RECT);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    new GuiSingleButton(this, getTranslation("@action:button", "CLICK TO CONTINUE"));

    focusWidget(m_input, -1);
}

bool WizardAlphaNumericChoice::sameKey(std::string const& a, std::string b) const
{
    // An empty second key is compared as the default key.
    if (b.empty()) {
        b = m_default_key;
    }
    double first = 0.0;
    double second = 0.0;
    // "0.4" and "0.40" both parse to 0.4 and match within KEY_TOLERANCE; "PLA" fails to parse and
    // falls back to exact string equality.
    if (parseNumber(a, first) && parseNumber(b, second)) {
        return std::abs(first - second) < KEY_TOLERANCE;
    }
    return a == b;
}

void WizardAlphaNumericChoice::onFocusGained(FocusSource source)
{
    // Clears the answer before focus passes on, so the page can send once more when it is shown
    // again for a new step.
    m_answer.reset();
    GuiScreen::onFocusGained(source);
}

void WizardAlphaNumericChoice::setTitleText(UnicodeString const& title)
{
    // Keeps the stored title and the label's text in step.
    m_title_text = title;
    m_title_label->setText(title);
}

void WizardAlphaNumericChoice::setFocus(std::string const& optionKey)
{
    m_input->setFocus(optionKey);
    // The current-value row shows the text of the option just focused, looked up through the
    // input.
    m_current_value_label->setText(m_input->getTextForOption(optionKey));
}

UnicodeString WizardAlphaNumericChoice::getTextForOption(std::string const& optionKey) const
{
    return m_input->getTextForOption(optionKey);
}
