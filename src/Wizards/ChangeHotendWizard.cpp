/*
 * Builds the pages that follow the hot-end cartridge procedures. The action passed in only picks
 * which procedure key the wizard follows, and the same pages are registered for every action. Each
 * page is registered under a step name. Wait screens show progress while the printer works.
 * Confirm screens carry the answer, such as "CONTINUE", "CLOSED" or "DONE", that their button
 * gives the procedure.
 */
#include "Wizards/ChangeHotendWizard.h"

#include "Translation.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardWaitScreen.h"

namespace {

// These name the last argument of WizardWaitScreen, which would otherwise read as a bare true or
// false.
constexpr bool PROGRESS = true;
constexpr bool NO_PROGRESS = false;

} // namespace

// CHANGE breaks out of the switch to the shared return, so a value outside the enum also gets the
// change procedure's key. Having no default case lets the compiler warn when an action is added to
// the enum.
char const* ChangeHotendWizard::procedureKey(Action action)
{
    switch (action) {
    case LOAD:
        return "LOAD_HOTEND_WIZARD";
    case UNLOAD:
        return "UNLOAD_HOTEND_WIZARD";
    case CHANGE:
        break;
    }
    return "CHANGE_HOTEND_WIZARD";
}

ChangeHotendWizard::ChangeHotendWizard(GuiScreen* parent, Action action)
    : Wizard(parent, procedureKey(action))
{
    // The insertion text and the fan-bracket text are built once here because two pages each share
    // them.
    UnicodeString const insert = getTranslation(
        "@info:status", "Place a Hotcart in print head slot {display_hotend_nr}.\nYou should hear a click.");
    UnicodeString const openBracket = getTranslation("@info", "Carefully open the print head fan bracket.");

    addInitialPage(new WizardWaitScreen(this, getTranslation("@info", "Preparing..."), PROGRESS));
    addPage("HEATUP_WAIT",
            new WizardWaitScreen(
                this,
                getTranslation("@info:status", "Heating Hotcart {display_hotend_nr} for material removal."),
                PROGRESS));
    addPage("REVERSE_MATERIAL",
            new WizardWaitScreen(
                this, getTranslation("@info:status", "Unloading material {display_hotend_nr}."), PROGRESS));
    addPage("COOLDOWN_WAIT",
            new WizardWaitScreen(
                this, getTranslation("@info:status", "Cooling Hotcart {display_hotend_nr} for release."),
                PROGRESS));
    addPage("WAIT_FOR_FAN_BRACKET_OPEN", new WizardConfirmScreen(this, openBracket, "CONTINUE"));
    addPage("WAIT_FOR_REMOVAL",
            new WizardWaitScreen(
                this,
                getTranslation("@info:status",
                               "Please remove the\nHotcart from\nprint head slot {display_hotend_nr}."),
                PROGRESS));
    // WAIT_FOR_INSERTION uses the same text as WAIT_FOR_INSERTION_LOAD. The two pages differ only
    // in the progress flag, which is off here.
    addPage("WAIT_FOR_INSERTION", new WizardWaitScreen(this, insert, NO_PROGRESS));
    addPage("WAIT_FOR_FAN_BRACKET_OPEN_BEFORE_INSERT",
            new WizardConfirmScreen(this, openBracket, "CONTINUE"));
    addPage("WAIT_FOR_INSERTION_LOAD", new WizardWaitScreen(this, insert, PROGRESS));
    // This button answers "CLOSED" rather than "CONTINUE" or "DONE", so the procedure receives a
    // distinct answer for the fan bracket.
    addPage("WAIT_FOR_FAN_CLOSE",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Carefully close the print head fan bracket."), "CLOSED"));
    addPage("HEATUP_WAIT_AFTER_LOAD",
            new WizardWaitScreen(
                this,
                getTranslation("@info:status", "Heating Hotcart {display_hotend_nr} for material insertion."),
                PROGRESS));
    addPage("FORWARD_MATERIAL", new WizardWaitScreen(this, getTranslation("@info", "Forwarding"), PROGRESS));
    addPage(
        "CONTINUOUS_MOVE",
        new WizardConfirmScreen(
            this,
            getTranslation("@info:status",
                           "Click CONFIRM when material is being extruded from Hotcart {display_hotend_nr}"),
            "DONE"));
    // The page keyed HEATUP_HOTEND_WAIT_A tells the person that the cartridge is cooling down. The
    // step key and the text are kept as they stand.
    addPage("HEATUP_HOTEND_WAIT_A",
            new WizardWaitScreen(this, getTranslation("@info", "Cooling down Hotcart."), PROGRESS));
    addPage("DEPRIME",
            new WizardWaitScreen(this, getTranslation("@info", "Wait a moment for the Hotcart to cool down."),
                                 PROGRESS));
}
