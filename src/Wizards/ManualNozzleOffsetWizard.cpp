/*
 * Builds the Z-offset calibration. There are two initial pages: an explanation, then the knob page
 * that moves the bed by MOVE_STEP per detent and answers "CONTINUE". A progress page follows for
 * the FIND_OFFSET step.
 */
#include "Wizards/ManualNozzleOffsetWizard.h"

#include "Menus/Components/InfoScreen.h"
#include "Translation.h"
#include "Wizards/WizardChangeSetting.h"
#include "Wizards/WizardWaitScreen.h"

namespace {

constexpr bool PROGRESS = true;
constexpr bool STEPWISE = false;

} // namespace

ManualNozzleOffsetWizard::ManualNozzleOffsetWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    // An explanation in front of the page that moves the plate; its button closes it.
    addInitialPage(
        new InfoScreen(this, UnicodeString(),
                       getTranslation("@info", "We will calibrate the Z offset with the calibration card.")));
    // At -0.01 per detent, five detents forward amount to -0.05. This is finer than the -0.025 per
    // detent of the build-plate levelling.
    addInitialPage(new WizardChangeSetting(
        this,
        getTranslation("@info",
                       "Move card under the nozzle, rotate the wheel until you feel a bit of resistance."),
        MOVE_PROCEDURE_KEY, UnicodeString("CONTINUE"), MOVE_STEP, STEPWISE,
        getTranslation("@action:button", "CONFIRM")));
    addPage("FIND_OFFSET",
            new WizardWaitScreen(this, getTranslation("@info", "Optimizing Z offset."), PROGRESS));
}
