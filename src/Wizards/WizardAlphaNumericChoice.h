#pragma once

#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "Gui/Widgets/GuiAlphaNumericInput.h"
#include "UnicodeString.h"
#include "Wizards/WizardAnswer.h"

#include <string>
#include <utility>
#include <vector>

class GuiLabel;
class Wizard;

// A page for choosing one value from a list with the knob: the current value
// and the new one side by side; pressing sends "USER_INPUT " and the chosen
// option's key to the procedure. Numeric keys that differ by less than 0.01
// count as the same option, so a stored 1.5 finds "+01.5".
class WizardAlphaNumericChoice : public GuiScreen
{
public:
    static constexpr int ROW_HEIGHT = 12;
    static constexpr int CURRENT_VALUE_Y = 15;
    static constexpr int NEW_VALUE_Y = 26;
    static constexpr Rectangle USAGE_TIP_RECT{1, 38, 126, 12};
    // Keys closer than this are the same option.
    static constexpr double KEY_TOLERANCE = 0.01;

    WizardAlphaNumericChoice(Wizard* wizard, UnicodeString const& title,
                             std::vector<std::pair<UnicodeString, std::string>> const& options,
                             std::string const& defaultKey);

    void onFocusGained(FocusSource source) override;

    void setTitleText(UnicodeString const& title);
    // Selects the option and shows its text as the current value.
    void setFocus(std::string const& optionKey);
    UnicodeString getTextForOption(std::string const& optionKey) const;

    GuiAlphaNumericInput* getInput() const { return m_input; }
    GuiLabel* getCurrentValueLabel() const { return m_current_value_label; }

private:
    bool sameKey(std::string const& a, std::string b) const;

    Wizard* m_wizard;
    GuiLabel* m_title_label;
    GuiLabel* m_usage_tip_label = nullptr;
    GuiLabel* m_current_value_label = nullptr;
    UnicodeString m_title_text;
    GuiAlphaNumericInput* m_input = nullptr;
    std::string m_default_key;
    WizardAnswer m_answer;
};
