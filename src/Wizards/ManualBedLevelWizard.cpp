/*
 * Builds the pages for levelling the build plate by hand. It opens on a cancel-or-continue screen
 * that either aborts the wizard or sends "START" to the procedure. The knob pages drive the bed
 * move procedure by MOVE_STEP for each detent. Between them, the screw pages answer
 * "MOVE_NEXT_POS" in turn. Two pages share the key WAIT_MOVE_NEXT_POS_4: an explanation added
 * before the knob page that fine-tunes.
 */
#include "Wizards/ManualBedLevelWizard.h"

#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/InfoScreen.h"
#include "Translation.h"
#include "Wizards/WizardChangeSetting.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardWaitScreen.h"

namespace {

// Names the progress flag passed to the wait screens.
constexpr bool PROGRESS = true;
// Each move carries the detents turned since the one before.
constexpr bool STEPWISE = false;

} // namespace

ManualBedLevelWizard::ManualBedLevelWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    auto* begin = new CancelContinueScreen(
        this, getTranslation("@info", "Let us go through the process of adjusting your build plate."));
    // Cancel sends nothing to the procedure. It hides this screen together with its children, then
    // aborts the wizard.
    begin->setOnCancelAnswer([this, begin] {
        begin->hideAll();
        abort();
    });
    // Continue sends "START" itself, rather than through a confirm screen's answer.
    begin->setOnContinueAnswer(
        [this] { DBusPrinter::getInstance()->messageProcedure(getProcedureKey(), "START"); });
    addPage("WAIT_FOR_START", begin);
    addPage("HOME_BED_START", new WizardWaitScreen(this, getTranslation("@info", "Preparing..."), PROGRESS));
    // Each detent counts MOVE_STEP. For example, three detents forward since the last move amount
    // to 3 × -0.025 = -0.075, towards the cartridge. The button answers "MOVE_NEXT_POS".
    addPage(
        "WAIT_MOVE_NEXT_POS_1",
        new WizardChangeSetting(
            this,
            getTranslation(
                "@info", "Rotate the button to move the build plate until it's 1 mm away from the Hotcart."),
            MOVE_PROCEDURE_KEY, UnicodeString("MOVE_NEXT_POS"), MOVE_STEP, STEPWISE,
            getTranslation("@action:button", "CONTINUE")));
    addPage("WAIT_MOVE_NEXT_POS_2",
            new WizardContinueScreen(
                this,
                getTranslation("@info",
                               "Turn the right build plate screw until it's 1 mm away from the Hotcart."),
                "MOVE_NEXT_POS"));
    addPage(
        "WAIT_MOVE_NEXT_POS_3",
        new WizardContinueScreen(
            this,
            getTranslation("@info", "Turn the left build plate screw until it's 1 mm away from the Hotcart."),
            "MOVE_NEXT_POS"));
    // An explanation in front of the page that fine-tunes; its button closes it.
    addPage("WAIT_MOVE_NEXT_POS_4",
            new InfoScreen(
                this, UnicodeString(),
                getTranslation("@info",
                               "Next we will fine-tune the build plate level using the calibration card.")));
    // Uses the same move procedure, step and move mode as the coarse page; only the text and the
    // CONFIRM button differ.
    addPage(
        "WAIT_MOVE_NEXT_POS_4",
        new WizardChangeSetting(
            this,
            getTranslation("@info",
                           "Move card under the nozzle, adjusting screw until you feel a bit of resistance."),
            MOVE_PROCEDURE_KEY, UnicodeString("MOVE_NEXT_POS"), MOVE_STEP, STEPWISE,
            getTranslation("@action:button", "CONFIRM")));
    addPage("WAIT_MOVE_NEXT_POS_5",
            new WizardConfirmScreen(this, getTranslation("@info", "Repeat this for the right corner."),
                                    "MOVE_NEXT_POS"));
    // The last corner answers "DONE" instead of "MOVE_NEXT_POS".
    addPage("WAIT_DONE", new WizardConfirmScreen(
                             this, getTranslation("@info", "Repeat this for the left corner."), "DONE"));
    addPage(
        "SAVE_POSITION",
        new WizardWaitScreen(this, getTranslation("@info", "Finding optimal build plate height."), PROGRESS));
    // The page for the abort step, shown while the printer cancels the levelling.
    addPage("HOME_BED_ABORT",
            new WizardWaitScreen(this, getTranslation("@info", "Canceling manual leveling."), PROGRESS));
}
