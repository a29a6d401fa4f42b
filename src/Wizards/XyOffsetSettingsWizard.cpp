/*
 * Assembles the manual XY offset wizard from an X choice page, a Y choice page and a closing
 * confirmation page, each under its page key. The preselection hook is attached only after both
 * choice pages exist, so each procedure start focuses them on the printer's stored offsets.
 */
#include "Wizards/XyOffsetSettingsWizard.h"

#include "Translation.h"
#include "Wizards/WizardAlphaNumericChoice.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardXyOffsetChoicesHelper.h"

XyOffsetSettingsWizard::XyOffsetSettingsWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    m_x_choice = WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(
        this, getTranslation("@title:window", "Set the X offset"));
    addPage("X_OFFSET", m_x_choice);
    m_y_choice = WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(
        this, getTranslation("@title:window", "Set the Y offset"));
    addPage("Y_OFFSET", m_y_choice);
    addPage("XY_OFFSET_CALIBRATED",
            new WizardContinueScreen(
                this, getTranslation("@info", "The XY offset between the current Hotcarts is now changed."),
                "CONTINUE"));

    WizardXyOffsetChoicesHelper::preselectStoredOffsets(this, m_x_choice, m_y_choice);
}
