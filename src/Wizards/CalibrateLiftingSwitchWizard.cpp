/*
 * Lays out the lift switch calibration as pages keyed by step names of the printer's procedure.
 * The first step has two pages under one key, and the later pages wait on the printer or send the
 * person's answer.
 */
#include "Wizards/CalibrateLiftingSwitchWizard.h"

#include "Menus/Components/CancelContinueScreen.h"
#include "Translation.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitScreen.h"

namespace {

// Passed as the last argument of both wait screens, so the two are built alike.
constexpr bool PROGRESS = true;

} // namespace

CalibrateLiftingSwitchWizard::CalibrateLiftingSwitchWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    // Two pages for the first step: the switch first, then the push.
    auto* turnSwitch = new CancelContinueScreen(
        this,
        getTranslation("@info", "Move the lift switch on the side of the print head to point towards you."));
    // Cancel aborts the wizard without a message to the printer.
    turnSwitch->setOnCancelAnswer([this] { abort(); });
    // Continue sends nothing to the printer and only hides this screen; the printer hears of this
    // step only through the HOME answer of the next page.
    turnSwitch->setOnContinueAnswer([turnSwitch] { turnSwitch->hideAll(); });
    addPage("WAIT_FOR_HOME", turnSwitch);
    addPage("WAIT_FOR_HOME",
            new WizardContinueScreen(
                this,
                getTranslation(
                    "@info", "Firmly move the print head so that the lift switch fits in the switching bay."),
                "HOME"));
    addPage("FIND_OFFSET",
            new WizardWaitScreen(this, getTranslation("@info", "Performing the lift switch procedure."),
                                 PROGRESS));
    // Each button label is paired with the message after it, so NO sends START_WIZARD and YES
    // sends FINISHING_CHAIN.
    addPage("IS_IT_OK", new WizardQuestionScreen(
                            this, getTranslation("@info", "Did the lift switch lower and raise the Hotcart?"),
                            getTranslation("@action:button short", "NO"), "START_WIZARD",
                            getTranslation("@action:button short", "YES"), "FINISHING_CHAIN"));
    addPage("FINISHING",
            new WizardWaitScreen(
                this, getTranslation("@info", "Moving print head back to the home position."), PROGRESS));
}
