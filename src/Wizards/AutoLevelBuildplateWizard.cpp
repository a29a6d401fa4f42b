/*
 * Creates the correction-mode wizard as a child of this one, then opens with a page that waits
 * while the printer levels.
 */
#include "Wizards/AutoLevelBuildplateWizard.h"

#include "Translation.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"
#include "Wizards/WizardWaitAbortScreen.h"

AutoLevelBuildplateWizard::AutoLevelBuildplateWizard(GuiScreen* parent)
    : Wizard(parent, PROCEDURE_KEY), m_correction_mode(new ChooseBedLevelCorrectionModeWizard(this))
{
    addInitialPage(
        new WizardWaitAbortScreen(this, getTranslation("@info", "Active leveling\nPlease wait..."), true));
}
