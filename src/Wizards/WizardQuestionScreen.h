#pragma once

#include "Menus/Components/TwoButtonScreen.h"
#include "Wizards/WizardAnswer.h"

#include <string>

class Wizard;

// A question with two answers: each button sends its message to the
// procedure. The page stays until the next step report, and after an
// accepted answer further presses send nothing until then.
class WizardQuestionScreen : public TwoButtonScreen
{
public:
    WizardQuestionScreen(Wizard* wizard, UnicodeString const& text, UnicodeString const& leftText,
                         std::string const& leftMessage, UnicodeString const& rightText,
                         std::string const& rightMessage);

    void onFocusGained(FocusSource source) override;

private:
    WizardAnswer m_answer;
};
