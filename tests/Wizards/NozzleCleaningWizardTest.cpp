/*
 * Tests the nozzle cleaning wizard. Each step of its procedure must show a screen of the expected
 * class with its text, and the knob must send the expected answer. SetUp builds the wizard on the
 * initial screen and syncs the bus, and each test takes the procedure key from the wizard. The
 * first test walks the whole step table through expectStepTable. The second tests the two choice
 * menus: their entry and description lists, choosing the second entry, and the return entry, which
 * sends ABORT.
 */
#include "Wizards/NozzleCleaningWizard.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Support/ScreenProbe.h"
#include "Support/WizardFixture.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardMultipleChoiceMenu.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitScreen.h"

#include <string>
#include <typeindex>
#include <vector>

namespace {

using Page = std::type_index;

class NozzleCleaningWizardTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        cleaning = new NozzleCleaningWizard(window()->getInitialScreen());
        PrivateBus::sync();
    }

    GuiScreen* front() { return window()->getActiveScreen(); }

    NozzleCleaningWizard* cleaning = nullptr;
};

TEST_F(NozzleCleaningWizardTest, EveryStepShowsItsPageAndSendsItsAnswer)
{
    std::string const key = cleaning->getProcedureKey();
    EXPECT_EQ(key, "NOZZLE_CLEANING_WIZARD");
    // PREPARE and the following MOVE_HEAD are not in the table, so the wizard keeps showing its
    // preparing text for both.
    procedures.start(key, "PREPARE");
    EXPECT_EQ(ScreenProbe::labels(front()).at(0), "Preparing print head") << "until a step of the table";
    procedures.next(key, "MOVE_HEAD");
    EXPECT_EQ(ScreenProbe::labels(front()).at(0), "Preparing print head") << "a step without pages";
    // The link text is built from the wizard's own constant, so the expected text follows whatever
    // that constant holds.
    std::string const link =
        std::string("Carefully read ") + NozzleCleaningWizard::CLEANING_GUIDE_ADDRESS + " before continuing.";
    // Steps asked twice, REPEAT and GO_TO_HOT_OR_COLD_PULL, get one row per answer. For example,
    // NO on REPEAT sends REPEAT and YES sends CONTINUE.
    expectStepTable(
        key,
        {
            {"DEPRIME", Page(typeid(WizardWaitScreen)), true, "Securing filament position.", "", ""},
            // The knob rests on the first entry of each menu.
            {"SELECT_HOTCARTS_TO_CLEAN", Page(typeid(WizardMultipleChoiceMenu)), false, "Select Hotcart", "",
             "hotcart_0"},
            {"SHOW_LINK_TO_WEBSITE", Page(typeid(WizardConfirmScreen)), false, link.c_str(), "CONFIRM",
             "CONTINUE"},
            {"SELECT_CLEANING_MATERIAL", Page(typeid(WizardMultipleChoiceMenu)), false, "Select material", "",
             "MATERIAL_PC"},
            {"REMOVE_BOWDEN_TUBE", Page(typeid(WizardConfirmScreen)), false,
             "Remove the bowden tube from the print head.", "CONFIRM", "CONTINUE"},
            {"HEATUP_TO_CLEANING_TEMP_WAIT", Page(typeid(WizardWaitScreen)), true, "Heating Hotcart", "", ""},
            {"PERFORM_HOT_PULL", Page(typeid(WizardConfirmScreen)), false,
             "HOT PULL: Follow the instructions on the website, confirm when done.", "CONFIRM", "CONTINUE"},
            {"START_COLD_PULL", Page(typeid(WizardConfirmScreen)), false,
             "COLD PULL: use pliers to apply pressure on the filament, until extrusion.", "CONFIRM",
             "CONTINUE"},
            {"WAIT_FOR_STOP_PUSHING_TEMP", Page(typeid(WizardWaitScreen)), true,
             "Maintain pressure on the filament.\nCooling down.", "", ""},
            {"WAIT_FOR_COLD_PULL_TEMP", Page(typeid(WizardWaitScreen)), true,
             "You can release the pressure now.\nCooling further down.", "", ""},
            {"NORMALIZE_TEMPERATURE_AFTER_PRINT", Page(typeid(WizardWaitScreen)), true,
             "Waiting a moment for temperatures to stabilize.", "", ""},
            {"PERFORM_COLD_PULL", Page(typeid(WizardConfirmScreen)), false,
             "Using pliers, quickly and firmly pull the filament out.", "CONFIRM", "CONTINUE"},
            {"REPEAT", Page(typeid(WizardQuestionScreen)), false, "Is the pulled out filament clean?", "NO",
             "REPEAT"},
            {"GO_TO_HOT_OR_COLD_PULL", Page(typeid(WizardQuestionScreen)), false,
             "Go back to hot pull or cold pull?", "COLD PULL", "COLD_PULL"},
            {"GO_TO_HOT_OR_COLD_PULL", Page(typeid(WizardQuestionScreen)), false,
             "Go back to hot pull or cold pull?", "HOT PULL", "HOT_PULL"},
            {"REPEAT", Page(typeid(WizardQuestionScreen)), false, "Is the pulled out filament clean?", "YES",
             "CONTINUE"},
            {"REATTACH_BOWDEN_TUBE", Page(typeid(WizardConfirmScreen)), false,
             "Reinsert the bowden tube in the print head and attach the clamp clip", "CONFIRM", "CONTINUE"},
            {"TURN_OFF_HEATERS", Page(typeid(WizardWaitScreen)), true,
             "Finalizing the Hotcart cleaning procedure", "", ""},
        });
    // Finishing after the last step must bring back the screen below the wizard.
    procedures.finish(key);
    EXPECT_EQ(front(), below);
}

// Each menu lists its choices, then "< Return". Choices are in key order, so MATERIAL_PC (Cleaning
// filament) comes before MATERIAL_PLA.
TEST_F(NozzleCleaningWizardTest, TheMenusListTheirChoicesInKeyOrderAndTheirReturnEntryGivesUp)
{
    std::string const key = cleaning->getProcedureKey();
    struct Case
    {
        char const* step;
        std::vector<std::string> entries;
        std::vector<std::string> tips;
        char const* second;
    } const cases[] = {
        {"SELECT_HOTCARTS_TO_CLEAN",
         {"Hotcart 1", "Hotcart 2", "< Return"},
         {"Clean Hotcart 1", "Clean Hotcart 2", "Back to the menu"},
         "hotcart_1"},
        {"SELECT_CLEANING_MATERIAL",
         {"Cleaning filament", "PLA", "< Return"},
         {"Clean with Orvane cleaning filament", "Clean with PLA filament", "Back to the menu"},
         "MATERIAL_PLA"},
    };
    for (auto const& c : cases) {
        // Each case starts the procedure straight at the menu step and finishes it at the end, so
        // both cases run on one wizard.
        procedures.start(key, c.step);
        EXPECT_EQ(ScreenProbe::entries(front()), c.entries) << c.step;
        EXPECT_EQ(ScreenProbe::descriptions(front()), c.tips) << c.step;
        procedures.clearCalls();
        // One entry's worth of focus positions moves from the first entry to the second, so the
        // press sends hotcart_1 or MATERIAL_PLA.
        knob.turn(GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
        EXPECT_EQ(messagesTo(key), std::vector<std::string>{MockService::quote(c.second)}) << c.step;
        procedures.clearCalls();
        // A second move of the same size reaches the return entry, whose press must send ABORT.
        knob.turn(GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
        EXPECT_EQ(messagesTo(key), std::vector<std::string>{"'ABORT'"}) << c.step;
        procedures.finish(key);
    }
}

} // namespace
