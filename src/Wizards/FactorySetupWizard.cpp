/*
 * Builds the factory setup. A lift-switch calibration wizard is created as a child, followed by a
 * start page and a closing page, and both pages answer "CONTINUE".
 */
#include "Wizards/FactorySetupWizard.h"

#include "Translation.h"
#include "Wizards/CalibrateLiftingSwitchWizard.h"
#include "Wizards/WizardContinueScreen.h"

FactorySetupWizard::FactorySetupWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    // The pointer is not stored; the wizard is passed this as its parent and nothing else.
    new CalibrateLiftingSwitchWizard(this);
    addPage("START",
            new WizardContinueScreen(
                this,
                getTranslation("@info",
                               "Welcome to the factory setup. Please calibrate the nozzle lifting switch."),
                "CONTINUE"));
    addPage(
        "WAIT_BEFORE_FINISHING",
        new WizardContinueScreen(this, getTranslation("@info", "Onward to the welcome setup!"), "CONTINUE"));
}
