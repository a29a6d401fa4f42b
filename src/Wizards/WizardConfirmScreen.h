#pragma once

#include "Menus/Components/MultiPageInfoScreen.h"
#include "Wizards/WizardAnswer.h"

#include <string>

class Wizard;

// A page with a text of one or more pages ("#pb#") and one button: the
// button pages through the text and, after its last page, sends the
// message to the procedure. The page stays until the next step report;
// presses after an accepted answer send nothing until then. Placeholders in
// every text page are filled from fresh procedure metadata.
class WizardConfirmScreen : public MultiPageInfoScreen
{
public:
    // An empty button text shows "CONFIRM".
    WizardConfirmScreen(Wizard* wizard, UnicodeString const& text, std::string const& message,
                        UnicodeString const& buttonText = UnicodeString());

    void onFocusGained(FocusSource source) override;
    // Sends the message.
    void executeDefaultAction() override;
    // The procedure's metadata, fetched fresh.
    std::map<std::string, Variant> getFormattingDataForPage(unsigned short pageIndex) override;

    Wizard* getWizard() const { return m_wizard; }
    std::string const& getMessage() const { return m_message; }

protected:
    Wizard* m_wizard;
    std::string m_message;

private:
    WizardAnswer m_answer;
};
