/*
 * Only sets the button caption of a confirm page; the message and paging come unchanged from
 * WizardConfirmScreen.
 */
#include "Wizards/WizardContinueScreen.h"

#include "Translation.h"

WizardContinueScreen::WizardContinueScreen(Wizard* wizard, UnicodeString const& text,
                                           std::string const& message)
    : WizardConfirmScreen(wizard, text, message, getTranslation("@action:button", "CONTINUE"))
{}
