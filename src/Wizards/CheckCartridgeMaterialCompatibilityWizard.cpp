/*
 * Registers a progress page that shows while the compatibility check runs. It also registers a
 * confirm page whose "UNLOAD" answer lets the printer remove the material that does not suit the
 * cartridge.
 */
#include "Wizards/CheckCartridgeMaterialCompatibilityWizard.h"

#include "Translation.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardWaitScreen.h"

CheckCartridgeMaterialCompatibilityWizard::CheckCartridgeMaterialCompatibilityWizard(GuiScreen* parent)
    : Wizard(parent, PROCEDURE_KEY)
{
    addInitialPage(new WizardWaitScreen(this, getTranslation("@info", "Checking compatibility"), true));
    addPage(
        "CONFIRM_MATERIAL_UNLOAD",
        new WizardConfirmScreen(this, getTranslation("@info", "Unloading incompatible material"), "UNLOAD"));
}
