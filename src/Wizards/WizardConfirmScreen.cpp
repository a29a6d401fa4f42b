/*
 * Connects a paged info screen to the procedure: the default action sends the message through
 * WizardAnswer, and each new focus clears that guard.
 */
#include "Wizards/WizardConfirmScreen.h"

#include "Translation.h"
#include "Wizards/Wizard.h"

WizardConfirmScreen::WizardConfirmScreen(Wizard* wizard, UnicodeString const& text,
                                         std::string const& message, UnicodeString const& buttonText)
    : MultiPageInfoScreen(wizard, UnicodeString(), text), m_wizard(wizard), m_message(message),
      m_answer(wizard)
{
    setButtonText(buttonText.empty() ? getTranslation("@action:button", "CONFIRM") : buttonText);
}

void WizardConfirmScreen::onFocusGained(FocusSource source)
{
    // Cleared before the base runs, so a page shown again can answer even within the same step
    // report.
    m_answer.reset();
    MultiPageInfoScreen::onFocusGained(source);
}

void WizardConfirmScreen::executeDefaultAction()
{
    m_answer.send(m_message);
}

std::map<std::string, Variant> WizardConfirmScreen::getFormattingDataForPage(unsigned short)
{
    return Wizard::textValues(m_wizard->getMetaData(0));
}
