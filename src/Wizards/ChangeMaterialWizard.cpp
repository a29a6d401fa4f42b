/*
 * Builds the pages that follow the material procedures of one feeder. The action only picks the
 * procedure key, and each page is registered under a step name. Steps that the person may stop use
 * wait screens with an abort: moving the head, heating to unload, and pausing a running print. The
 * later material steps use plain wait screens. The material choice is a selection page of its own.
 * Two placement pages differ only in whether the spool comes with a material guide.
 */
#include "Wizards/ChangeMaterialWizard.h"

#include "Translation.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardMaterialSelection.h"
#include "Wizards/WizardWaitAbortScreen.h"
#include "Wizards/WizardWaitScreen.h"

namespace {

// Names the progress flag passed to every wait screen below.
constexpr bool PROGRESS = true;

} // namespace

// CHANGE, and any value outside the enum, falls through to the change procedure's key.
char const* ChangeMaterialWizard::procedureKey(Action action)
{
    switch (action) {
    case LOAD:
        return "LOAD_MATERIAL_WIZARD";
    case SELECT:
        return "SELECT_MATERIAL_WIZARD";
    case UNLOAD:
        return "UNLOAD_MATERIAL_WIZARD";
    case CHANGE:
        break;
    }
    return "CHANGE_MATERIAL_WIZARD";
}

ChangeMaterialWizard::ChangeMaterialWizard(GuiScreen* parent, Action action, int welcomeCount)
    : Wizard(parent, procedureKey(action))
{
    // This is done first, before any page is added. It uses the count the caller passes, which is
    // 2 inside the welcome setup and 1 elsewhere.
    setDisplayCountForWelcomeSetup(welcomeCount);

    addPage("HOME_HEAD",
            new WizardWaitAbortScreen(this, getTranslation("@info", "Moving print head."), PROGRESS));
    addPage("HEATUP_WAIT",
            new WizardWaitAbortScreen(
                this,
                getTranslation("@info:status", "Heating Hotcart to unload material {display_hotend_nr}."),
                PROGRESS));
    // The key is REVERSE_MATERIAL_B, unlike the cartridge wizard's REVERSE_MATERIAL, although both
    // pages show the same unloading text.
    addPage("REVERSE_MATERIAL_B",
            new WizardWaitScreen(
                this, getTranslation("@info:status", "Unloading material {display_hotend_nr}."), PROGRESS));
    addPage("WAIT_FOR_USER_TO_REMOVE_MATERIAL",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Remove the material spool from the spool holder."), "DONE"));
    // Both placement pages are continue screens, not confirm screens, and both answer "DONE". The
    // next page is the same step for a spool that carries a material guide.
    addPage("WAIT_FOR_USER_TO_PLACE_MATERIAL",
            new WizardContinueScreen(
                this, getTranslation("@info", "Place the new spool on the spool holder."), "DONE"));
    addPage("WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE",
            new WizardContinueScreen(
                this,
                getTranslation("@info",
                               "Place the new spool with the installed material guide on the spool holder."),
                "DONE"));
    // USER_SELECT_MATERIAL is the only page here that is not a text screen with a single answer.
    addPage("USER_SELECT_MATERIAL", new WizardMaterialSelection(this));
    addPage("FORWARD_MATERIAL",
            new WizardWaitScreen(
                this, getTranslation("@info:status", "Loading material {display_hotend_nr}."), PROGRESS));
    addPage("HEATUP_TO_NEW_MATERIAL_WAIT",
            new WizardWaitScreen(
                this, getTranslation("@info:status", "Heating Hotcart to load material {display_hotend_nr}."),
                PROGRESS));
    addPage(
        "WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND",
        new WizardConfirmScreen(
            this,
            getTranslation("@info:status",
                           "Click CONFIRM when material is being extruded from Hotcart {display_hotend_nr}."),
            "DONE"));
    addPage("DEPRIME",
            new WizardWaitScreen(
                this,
                getTranslation("@info:status", "Wait a moment for Hotcart {display_hotend_nr} to cool down."),
                PROGRESS));
    // The pause page and the resume page surround a material change made during a print. Only the
    // pause can be aborted; the resume page is a plain wait screen.
    addPage(
        "PAUSE_BEFORE_CHANGE_MATERIAL",
        new WizardWaitAbortScreen(this, getTranslation("@info", "Pausing print\nPlease wait..."), PROGRESS));
    addPage("RESUME_AFTER_CHANGE_MATERIAL",
            new WizardWaitScreen(this, getTranslation("@info", "Resuming print\nPlease wait..."), PROGRESS));
}
