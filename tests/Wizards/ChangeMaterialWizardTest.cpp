/*
 * Checks that the material, hotend and cartridge check wizards show the right page for each step
 * their procedure reports, and send the right message when the knob presses. expectPages walks a
 * table of Page rows. For each row it moves the procedure to that step and reads the labels and
 * buttons of the front screen. It then clears the recorded calls, turns and presses the knob, and
 * compares the messageProcedure calls. Each test builds a wizard, syncs the private bus, starts
 * the procedure and walks its table; after the procedure finishes, the screen below the wizard
 * must be in front again.
 */
#include "Wizards/ChangeMaterialWizard.h"

#include "DBus/DBusMaterial.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Support/WidgetScreen.h"
#include "Support/WizardFixture.h"
#include "Wizards/ChangeHotendWizard.h"
#include "Wizards/CheckCartridgeMaterialCompatibilityWizard.h"
#include "Wizards/WizardMaterialSelection.h"

#include <string>
#include <vector>

namespace {

// What a person sees on a page and what its button sends.
struct Page
{
    // Step name handed to procedures.next to bring this page up.
    char const* step;
    // Expected text of the first label on the page.
    char const* text;
    // The button's text, "Waiting..." on a page without one.
    char const* button;
    // The message the button sends, or "" for none.
    char const* message;
    // Whether the page shows progress; the only check is the first label's height, 37 when true
    // and 43 when false.
    bool progress;
};

class ProcedureWizardTest : public WizardFixture
{
protected:
    // Every test in this fixture gets a material service whose getMaterialsForManualSelection
    // answers one entry, guid g-pla for PLA.
    void SetUp() override
    {
        WizardFixture::SetUp();
        services.addMethodReturning(DBusMaterial::PATH, "getMaterialsForManualSelection", "", "aa{ss}",
                                    "[{'guid': 'g-pla', 'material': 'PLA'}]");
    }

    // Follows the pages through their steps: each page shows its text and
    // sends its message on a press (a cancel button needs a turn first).
    void expectPages(std::string const& key, std::vector<Page> const& pages)
    {
        // The metadata sets display_hotend_nr to 2, which is why the expected texts name material
        // 2 and Hotcart 2.
        procedures.setMetaData(key, "{'display_hotend_nr': dbus.Int32(2), 'progress': 0.5}");
        for (Page const& page : pages) {
            procedures.next(key, page.step);
            GuiScreen* front = window()->getActiveScreen();
            // An ASSERT inside a void helper only leaves expectPages, so a closed wizard ends this
            // walk but not the calling test.
            ASSERT_NE(front, below) << page.step;
            std::vector<GuiLabel*> labels = widgetsOf<GuiLabel>(front);
            EXPECT_EQ(labels.at(0)->getText().toUtf8(), page.text) << page.step;
            std::vector<GuiButton*> buttons = widgetsOf<GuiButton>(front);
            // When there is no button, the last label stands in for it, so waiting pages are
            // compared by their waiting text.
            std::string const button =
                buttons.empty() ? labels.back()->getText().toUtf8() : buttons.at(0)->getText().toUtf8();
            EXPECT_EQ(button, page.button) << page.step;
            EXPECT_EQ(labels.at(0)->getHeight(), page.progress ? 37 : 43) << page.step;

            // Clearing first means the comparison covers only the calls this one press causes.
            procedures.clearCalls();
            // The turn comes before every press, including on pages with no button, so those pages
            // must send nothing at all.
            knob.turn(1);
            knob.press();
            std::vector<std::string> expected;
            // An empty message leaves expected empty, which asserts that the press sent no call.
            if (*page.message != '\0') {
                expected.push_back("messageProcedure(" + MockService::quote(key) + ", " +
                                   MockService::quote(page.message) + ")");
            }
            EXPECT_EQ(procedures.answers(), expected) << page.step;
        }
    }
};

using ChangeMaterialWizardTest = ProcedureWizardTest;

// One table serves all four material actions, so every action must map each of these steps to the
// same page. Steps the machine runs by itself have progress set, and steps waiting for a person
// have it cleared.
std::vector<Page> const MATERIAL_PAGES{
    {"HOME_HEAD", "Moving print head.", "CANCEL", "ABORT", true},
    {"HEATUP_WAIT", "Heating Hotcart to unload material 2.", "CANCEL", "ABORT", true},
    {"REVERSE_MATERIAL_B", "Unloading material 2.", "Waiting.  ", "", true},
    {"WAIT_FOR_USER_TO_REMOVE_MATERIAL", "Remove the material spool from the spool holder.", "CONFIRM",
     "DONE", false},
    {"WAIT_FOR_USER_TO_PLACE_MATERIAL", "Place the new spool on the spool holder.", "CONTINUE", "DONE",
     false},
    {"WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE",
     "Place the new spool with the installed material guide on the spool holder.", "CONTINUE", "DONE", false},
    {"FORWARD_MATERIAL", "Loading material 2.", "Waiting.  ", "", true},
    {"HEATUP_TO_NEW_MATERIAL_WAIT", "Heating Hotcart to load material 2.", "Waiting.  ", "", true},
    {"WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND",
     "Click CONFIRM when material is being extruded from Hotcart 2.", "CONFIRM", "DONE", false},
    {"DEPRIME", "Wait a moment for Hotcart 2 to cool down.", "Waiting.  ", "", true},
    {"PAUSE_BEFORE_CHANGE_MATERIAL", "Pausing print\nPlease wait...", "CANCEL", "ABORT", true},
    {"RESUME_AFTER_CHANGE_MATERIAL", "Resuming print\nPlease wait...", "Waiting.  ", "", true},
};

// Starting at a step with no page keeps the wizard's own screen in front. Then the shared pages
// are walked, followed by the material selection screen.
TEST_F(ChangeMaterialWizardTest, EveryActionFollowsItsKeyWithTheSamePages)
{
    struct Case
    {
        ChangeMaterialWizard::Action action;
        char const* key;
    } const cases[] = {
        {ChangeMaterialWizard::CHANGE, "CHANGE_MATERIAL_WIZARD"},
        {ChangeMaterialWizard::LOAD, "LOAD_MATERIAL_WIZARD"},
        {ChangeMaterialWizard::SELECT, "SELECT_MATERIAL_WIZARD"},
        {ChangeMaterialWizard::UNLOAD, "UNLOAD_MATERIAL_WIZARD"},
    };
    time.set(500);
    for (auto const& c : cases) {
        // The last argument is 1 here; TheWelcomeSetupCountsItTwice shows that 2 doubles the page
        // total.
        auto* material = new ChangeMaterialWizard(window()->getInitialScreen(), c.action, 1);
        EXPECT_EQ(material->getProcedureKey(), c.key);
        // The sync follows construction and comes before procedures.start, so the first step
        // reaches a wizard already on the bus.
        PrivateBus::sync();
        procedures.start(c.key, "NO_PAGE_YET");
        EXPECT_TRUE(material->isVisible());
        EXPECT_EQ(window()->getActiveScreen(), material) << "no initial page: nothing until a known step";
        expectPages(c.key, MATERIAL_PAGES);

        // USER_SELECT_MATERIAL is outside MATERIAL_PAGES because it brings up a
        // WizardMaterialSelection with its own title bar rather than a label and button page.
        procedures.next(c.key, "USER_SELECT_MATERIAL");
        auto* selection = dynamic_cast<WizardMaterialSelection*>(window()->getActiveScreen());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->getTitleBar()->getText().toUtf8(), "MATERIAL TYPE");

        procedures.next(c.key, "DONE");
        EXPECT_EQ(window()->getActiveScreen(), selection) << "a step without pages keeps the last one";
        // Finishing must close the wizard whatever page was last shown.
        procedures.finish(c.key);
        EXPECT_EQ(window()->getActiveScreen(), below);
    }
}

// A count of 2 must give exactly twice the total page count that a count of 1 gives for the same
// LOAD action.
TEST_F(ChangeMaterialWizardTest, TheWelcomeSetupCountsItTwice)
{
    auto* setup = new ChangeMaterialWizard(window()->getInitialScreen(), ChangeMaterialWizard::LOAD, 2);
    auto* elsewhere = new ChangeMaterialWizard(window()->getInitialScreen(), ChangeMaterialWizard::LOAD, 1);
    EXPECT_EQ(setup->getTotalNrOfPages(), 2 * elsewhere->getTotalNrOfPages());
}

using ChangeHotendWizardTest = ProcedureWizardTest;

// Unlike the material table, confirmations here send CONTINUE or CLOSED as well as DONE.
// WAIT_FOR_INSERTION is the one waiting page without progress; its last label reads "Waiting..."
// rather than "Waiting.  ".
std::vector<Page> const HOTEND_PAGES{
    {"HEATUP_WAIT", "Heating Hotcart 2 for material removal.", "Waiting.  ", "", true},
    {"REVERSE_MATERIAL", "Unloading material 2.", "Waiting.  ", "", true},
    {"COOLDOWN_WAIT", "Cooling Hotcart 2 for release.", "Waiting.  ", "", true},
    {"WAIT_FOR_FAN_BRACKET_OPEN", "Carefully open the print head fan bracket.", "CONFIRM", "CONTINUE", false},
    {"WAIT_FOR_REMOVAL", "Please remove the\nHotcart from\nprint head slot 2.", "Waiting.  ", "", true},
    {"WAIT_FOR_INSERTION", "Place a Hotcart in print head slot 2.\nYou should hear a click.", "Waiting...",
     "", false},
    {"WAIT_FOR_FAN_BRACKET_OPEN_BEFORE_INSERT", "Carefully open the print head fan bracket.", "CONFIRM",
     "CONTINUE", false},
    {"WAIT_FOR_INSERTION_LOAD", "Place a Hotcart in print head slot 2.\nYou should hear a click.",
     "Waiting.  ", "", true},
    {"WAIT_FOR_FAN_CLOSE", "Carefully close the print head fan bracket.", "CONFIRM", "CLOSED", false},
    {"HEATUP_WAIT_AFTER_LOAD", "Heating Hotcart 2 for material insertion.", "Waiting.  ", "", true},
    {"FORWARD_MATERIAL", "Forwarding", "Waiting.  ", "", true},
    {"CONTINUOUS_MOVE", "Click CONFIRM when material is being extruded from Hotcart 2", "CONFIRM", "DONE",
     false},
    {"HEATUP_HOTEND_WAIT_A", "Cooling down Hotcart.", "Waiting.  ", "", true},
    {"DEPRIME", "Wait a moment for the Hotcart to cool down.", "Waiting.  ", "", true},
};

// Each hotend action starts at BEGIN, which is not in the table, and the wizard must show
// Preparing... until a listed step arrives.
TEST_F(ChangeHotendWizardTest, EveryActionShowsPreparingUntilItsFirstStep)
{
    struct Case
    {
        ChangeHotendWizard::Action action;
        char const* key;
    } const cases[] = {
        {ChangeHotendWizard::CHANGE, "CHANGE_HOTEND_WIZARD"},
        {ChangeHotendWizard::LOAD, "LOAD_HOTEND_WIZARD"},
        {ChangeHotendWizard::UNLOAD, "UNLOAD_HOTEND_WIZARD"},
    };
    time.set(500);
    for (auto const& c : cases) {
        auto* hotend = new ChangeHotendWizard(window()->getInitialScreen(), c.action);
        EXPECT_EQ(hotend->getProcedureKey(), c.key);
        PrivateBus::sync();
        procedures.start(c.key, "BEGIN");
        // This reads the first label of whatever is in front, since at BEGIN no step page is up
        // yet.
        EXPECT_EQ(widgetsOf<GuiLabel>(window()->getActiveScreen()).at(0)->getText().toUtf8(), "Preparing...");
        expectPages(c.key, HOTEND_PAGES);
        procedures.finish(c.key);
        EXPECT_EQ(window()->getActiveScreen(), below);
    }
}

using CheckCartridgeMaterialCompatibilityWizardTest = ProcedureWizardTest;

TEST_F(CheckCartridgeMaterialCompatibilityWizardTest, ChecksAndAsksBeforeUnloading)
{
    auto* check = new CheckCartridgeMaterialCompatibilityWizard(window()->getInitialScreen());
    EXPECT_EQ(check->getProcedureKey(), "CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY");
    PrivateBus::sync();
    time.set(500);
    // CHECKING has no table page; the wizard shows its checking text until the confirmation step.
    procedures.start(check->getProcedureKey(), "CHECKING");
    EXPECT_EQ(widgetsOf<GuiLabel>(window()->getActiveScreen()).at(0)->getText().toUtf8(),
              "Checking compatibility");
    // A one-row table is enough: its CONFIRM button sends UNLOAD for the procedure key.
    expectPages(check->getProcedureKey(),
                {{"CONFIRM_MATERIAL_UNLOAD", "Unloading incompatible material", "CONFIRM", "UNLOAD", false}});
}

} // namespace
