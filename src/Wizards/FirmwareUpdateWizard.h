#pragma once

#include "Menus/Components/InfoScreen.h"
#include "Wizards/WizardAnswer.h"

#include <string>

class TwoButtonScreen;
class Wizard;

// The firmware step of the welcome setup: a page that asks the system
// service for newer firmware when it comes to the front, offers the update
// when there is one, and answers the setup with "CONTINUE" whatever the
// person chooses. The update itself runs in the system service and shows on
// the global update screens.
class FirmwareUpdateWizard : public InfoScreen
{
public:
    static constexpr char const* RELEASE_TYPE = "stable";

    explicit FirmwareUpdateWizard(Wizard* wizard);

    void onFocusGained(FocusSource source) override;

    TwoButtonScreen* getUpdateQuestion() const { return m_update_question; }
    InfoScreen* getResultScreen() const { return m_result_screen; }

private:
    // The system service answers every check of any release type to everyone.
    static bool concernsThisPage(std::string const& releaseType);
    void showResult(UnicodeString const& text);

    TwoButtonScreen* m_update_question;
    InfoScreen* m_result_screen;
    WizardAnswer m_answer;
};
