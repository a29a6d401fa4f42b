/*
 * Builds the nozzle cleaning pages. Two choice menus, one for the cartridge and one for the
 * cleaning material, send the chosen key straight to the procedure. The other pages wait, confirm
 * or ask a question, following the hot pull and cold pull steps. Two question pages let the person
 * repeat the pulls or pick which pull to go back to.
 */
#include "Wizards/NozzleCleaningWizard.h"

#include "Translation.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardMultipleChoiceMenu.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitScreen.h"

#include <functional>

namespace {

constexpr bool PROGRESS = true;

} // namespace

NozzleCleaningWizard::NozzleCleaningWizard(GuiScreen* parent) : Wizard(parent, PROCEDURE_KEY)
{
    // One sender serves both menus. It forwards the selected key unchanged, so the keys in the
    // option tables are exactly the answers the procedure receives.
    auto send = [this](std::string const& key) {
        DBusPrinter::getInstance()->messageProcedure(getProcedureKey(), key);
    };
    // The return entry of either menu gives up the whole cleaning.
    std::function<void()> const giveUp = [this] { abort(); };

    // The keys "hotcart_0" and "hotcart_1" count from zero, while the texts count from 1.
    WizardMultipleChoiceMenu::Options const cartridges{
        {"hotcart_0", getTranslation("@item:inlistbox", "Hotcart 1")},
        {"hotcart_1", getTranslation("@item:inlistbox", "Hotcart 2")},
    };
    // The tips use the same keys as the options, which is how each entry is paired with its
    // tooltip.
    WizardMultipleChoiceMenu::Options const cartridgeTips{
        {"hotcart_0", getTranslation("@info:tooltip", "Clean Hotcart 1")},
        {"hotcart_1", getTranslation("@info:tooltip", "Clean Hotcart 2")},
    };
    // Unlike the levelling-frequency menu, this menu gets tooltips and a return action.
    m_cartridge_menu =
        new WizardMultipleChoiceMenu(this, getTranslation("@title:menu", "Select Hotcart"), cartridges,
                                     &cartridgeTips, &giveUp, WizardMultipleChoiceMenu::TEXT);
    m_cartridge_menu->attachOnSelect(send);

    // The material keys are sent as written. MATERIAL_PC is the entry shown as the cleaning
    // filament.
    WizardMultipleChoiceMenu::Options const materials{
        {"MATERIAL_PC", getTranslation("@item:inlistbox", "Cleaning filament")},
        {"MATERIAL_PLA", getTranslation("@item:inlistbox", "PLA")},
    };
    WizardMultipleChoiceMenu::Options const materialTips{
        {"MATERIAL_PC", getTranslation("@info:tooltip", "Clean with Orvane cleaning filament")},
        {"MATERIAL_PLA", getTranslation("@info:tooltip", "Clean with PLA filament")},
    };
    m_material_menu =
        new WizardMultipleChoiceMenu(this, getTranslation("@title:menu", "Select material"), materials,
                                     &materialTips, &giveUp, WizardMultipleChoiceMenu::TEXT);
    m_material_menu->attachOnSelect(send);

    // The only page without a step key; it shows progress while the head is prepared.
    addInitialPage(new WizardWaitScreen(this, getTranslation("@info", "Preparing print head"), PROGRESS));
    addPage("DEPRIME",
            new WizardWaitScreen(this, getTranslation("@info", "Securing filament position."), PROGRESS));
    addPage("SELECT_HOTCARTS_TO_CLEAN", m_cartridge_menu);
    // The guide text is built from two translated halves around the guide address. The address
    // itself stays outside the translated strings.
    addPage("SHOW_LINK_TO_WEBSITE",
            new WizardConfirmScreen(this,
                                    getTranslation("@info", "Carefully read ") +
                                        UnicodeString(CLEANING_GUIDE_ADDRESS) +
                                        getTranslation("@info", " before continuing."),
                                    "CONTINUE"));
    addPage("SELECT_CLEANING_MATERIAL", m_material_menu);
    addPage("REMOVE_BOWDEN_TUBE",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Remove the bowden tube from the print head."), "CONTINUE"));
    addPage("HEATUP_TO_CLEANING_TEMP_WAIT",
            new WizardWaitScreen(this, getTranslation("@info", "Heating Hotcart"), PROGRESS));
    // Each pull page answers "CONTINUE". Moving on to the next step is left to the procedure.
    addPage(
        "PERFORM_HOT_PULL",
        new WizardConfirmScreen(
            this,
            getTranslation("@info", "HOT PULL: Follow the instructions on the website, confirm when done."),
            "CONTINUE"));
    addPage("START_COLD_PULL",
            new WizardConfirmScreen(
                this,
                getTranslation("@info",
                               "COLD PULL: use pliers to apply pressure on the filament, until extrusion."),
                "CONTINUE"));
    // The two cooling pages separate holding the pressure from releasing it. Both only show
    // progress, and neither has a button.
    addPage("WAIT_FOR_STOP_PUSHING_TEMP",
            new WizardWaitScreen(this,
                                 getTranslation("@info", "Maintain pressure on the filament.\nCooling down."),
                                 PROGRESS));
    addPage("WAIT_FOR_COLD_PULL_TEMP",
            new WizardWaitScreen(
                this, getTranslation("@info", "You can release the pressure now.\nCooling further down."),
                PROGRESS));
    addPage("NORMALIZE_TEMPERATURE_AFTER_PRINT",
            new WizardWaitScreen(
                this, getTranslation("@info", "Waiting a moment for temperatures to stabilize."), PROGRESS));
    addPage("PERFORM_COLD_PULL",
            new WizardConfirmScreen(
                this, getTranslation("@info", "Using pliers, quickly and firmly pull the filament out."),
                "CONTINUE"));
    // The left "NO" button answers REPEAT and the right "YES" button answers CONTINUE, so a dirty
    // filament repeats the pulls.
    addPage("REPEAT",
            new WizardQuestionScreen(this, getTranslation("@info", "Is the pulled out filament clean?"),
                                     getTranslation("@action:button short", "NO"), "REPEAT",
                                     getTranslation("@action:button short", "YES"), "CONTINUE"));
    // The two answers, HOT_PULL and COLD_PULL, tell the procedure which pull to return to.
    addPage("GO_TO_HOT_OR_COLD_PULL",
            new WizardQuestionScreen(this, getTranslation("@info", "Go back to hot pull or cold pull?"),
                                     getTranslation("@action:button short", "HOT PULL"), "HOT_PULL",
                                     getTranslation("@action:button short", "COLD PULL"), "COLD_PULL"));
    addPage(
        "REATTACH_BOWDEN_TUBE",
        new WizardConfirmScreen(
            this,
            getTranslation("@info", "Reinsert the bowden tube in the print head and attach the clamp clip"),
            "CONTINUE"));
    // The run ends on a progress page that the person does not answer.
    addPage("TURN_OFF_HEATERS",
            new WizardWaitScreen(this, getTranslation("@info", "Finalizing the Hotcart cleaning procedure"),
                                 PROGRESS));
}
