/*
 * Lays out the XY offset calibration as pages keyed by step names of the printer's procedure. Most
 * pages answer the printer with CONTINUE. The X and Y offset pages come from a shared helper and
 * are kept as members. Once both exist, the helper preselects the stored offsets on them.
 */
#include "Wizards/CalibrateXyOffsetWizard.h"

#include "Menus/Components/QuestionScreen.h"
#include "Translation.h"
#include "Wizards/WizardAlphaNumericChoice.h"
#include "Wizards/WizardAnimatedContinueScreen.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardWaitForBuildplateScreen.h"
#include "Wizards/WizardXyOffsetChoicesHelper.h"

CalibrateXyOffsetWizard::CalibrateXyOffsetWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    auto* proceed = new QuestionScreen(
        this, getTranslation("@info", "XY calibration takes around 20 minutes. Would you like to proceed?"));
    // No aborts the wizard without telling the printer to go on.
    proceed->setOnNoAnswer([this] { abort(); });
    // Yes sends CONTINUE under this wizard's procedure key straight to the printer, since this
    // plain question screen sends no message of its own.
    proceed->setOnYesAnswer(
        [this] { DBusPrinter::getInstance()->messageProcedure(getProcedureKey(), "CONTINUE"); });
    addPage("START", proceed);
    // Waits for the build plate to cool before the glass plate is handled.
    addPage("WAIT_SAFE_BED_TEMPERATURE",
            new WizardWaitForBuildplateScreen(this,
                                              getTranslation("@info:progress", "Cooling down build plate:")));
    addPage("REMOVE_GLASS_PLATE",
            new WizardContinueScreen(
                this,
                getTranslation("@info",
                               "Carefully remove the glass plate without affecting the calibration "
                               "print.#pb#Place the glass plate on top of the XY calibration sheet.#pb#Now "
                               "follow the instructions provided on the XY calibration sheet (step 4)."),
                "CONTINUE"));
    addPage("ANIMATE_X", new WizardAnimatedContinueScreen(
                             this, getTranslation("@title:window", "Find the X offset"), "CONTINUE"));
    addPage("X_OFFSET_INSTRUCTIONS",
            new WizardContinueScreen(
                this, getTranslation("@info", "Find the aligned lines labeled X on the printed grid."),
                "CONTINUE"));
    // The helper builds the X and Y screens the same way; the pointers are kept so the stored
    // offsets can be preselected on them afterwards.
    m_x_choice = WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(
        this, getTranslation("@title:window", "Set the X offset"));
    addPage("X_OFFSET", m_x_choice);
    addPage("ANIMATE_Y", new WizardAnimatedContinueScreen(
                             this, getTranslation("@title:window", "Find the Y offset"), "CONTINUE"));
    addPage("Y_OFFSET_INSTRUCTIONS",
            new WizardContinueScreen(
                this, getTranslation("@info", "Find the aligned lines labeled Y on the printed grid."),
                "CONTINUE"));
    // Built exactly like the X screen, with only its title changed.
    m_y_choice = WizardXyOffsetChoicesHelper::createOffsetChoiceScreen(
        this, getTranslation("@title:window", "Set the Y offset"));
    addPage("Y_OFFSET", m_y_choice);
    addPage("XY_OFFSET_CALIBRATED",
            new WizardContinueScreen(
                this,
                getTranslation("@info", "The XY offset between the current Hotcarts is now calibrated."),
                "CONTINUE"));
    // The button reads FINISHED but still sends CONTINUE to the printer.
    addPage("PLACE_GLASS_PLATE_BACK",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Place the glass plate on the build plate to continue."),
                "CONTINUE", getTranslation("@action:button", "FINISHED")));

    // Must come after both choice screens exist, since it fills them with the offsets already
    // stored.
    WizardXyOffsetChoicesHelper::preselectStoredOffsets(this, m_x_choice, m_y_choice);
}
