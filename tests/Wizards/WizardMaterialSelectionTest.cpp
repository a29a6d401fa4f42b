/*
 * Drives the material selection page through a mocked material service and mocked procedure
 * metadata, checking what it lists, which screen it puts in front and which messages it sends
 * back. The fixture serves a five-entry catalogue from getMaterialsForManualSelection, and each
 * test creates the page on the fixture's wizard and brings it forward. Metadata changes reach the
 * page only once its last read has aged, so changeMetaData advances the clock before running
 * frames. In the list, four knob steps move the selection one entry, as the traced selections
 * below show. The waiting and confirmation screens are separate screens of the page, reached
 * through their getters.
 */
#include "Wizards/WizardMaterialSelection.h"

#include "DBus/DBusMaterial.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/WidgetScreen.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"

#include <string>
#include <vector>

namespace {

using WidgetScreen::runFrames;

class WizardMaterialSelectionTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // The mocked method takes no arguments and returns a list of string dictionaries
        // (signature aa{ss}) read from a catalogue attribute of the same object, so setCatalogue
        // can swap it per test.
        services.addMethod(DBusMaterial::PATH, "getMaterialsForManualSelection", "", "aa{ss}",
                           "ret = self.catalogue");
        // The entries are given out of alphabetical order, so the first test can show that the
        // page sorts them by the material field; the guids are what a selection sends back.
        setCatalogue("[{'guid': 'g-pla', 'brand': 'Generic', 'material': 'PLA', 'color': 'Generic'},"
                     " {'guid': 'g-abs', 'brand': 'Generic', 'material': 'ABS', 'color': 'Generic'},"
                     " {'guid': 'g-tpu', 'brand': 'Generic', 'material': 'TPU 95A', 'color': 'Generic'},"
                     " {'guid': 'g-cpe', 'brand': 'Generic', 'material': 'CPE', 'color': 'Generic'},"
                     " {'guid': 'g-pc', 'brand': 'Generic', 'material': 'PC', 'color': 'Generic'}]");
    }

    void setCatalogue(std::string const& materials)
    {
        // Runs an assignment in the mock service; the argument is source text for that service,
        // such as a list literal or a dbus.Array with an explicit signature.
        services.run("objects[" + MockService::quote(DBusMaterial::PATH) + "].catalogue = " + materials);
    }

    // Lets the page read the metadata anew in the next frame.
    void changeMetaData(std::string const& metadata)
    {
        procedures.setMetaData(KEY, metadata);
        time.advance(WizardMaterialSelection::METADATA_MAX_AGE_MS);
        runFrames(2);
    }

    // The dynamic_cast to a reference throws std::bad_cast if any entry is not a text entry, which
    // fails the test instead of skipping that entry.
    static std::vector<std::string> entries(WizardMaterialSelection const* page)
    {
        std::vector<std::string> texts;
        for (auto const& entry : page->getListbox()->getEntries()) {
            texts.push_back(dynamic_cast<GuiListEntryText const&>(*entry).getText().toUtf8());
        }
        return texts;
    }

    // Takes the first label of the screen; at() throws on a screen without labels, so such a
    // screen fails the test rather than reading out of range.
    static std::string textOf(GuiScreen const* screen)
    {
        return widgetsOf<GuiLabel>(screen).at(0)->getText().toUtf8();
    }
};

TEST_F(WizardMaterialSelectionTest, TheCatalogueIsListedByMaterialAndAChoiceIsSent)
{
    auto* page = new WizardMaterialSelection(wizard);
    bringForward(page);
    EXPECT_EQ(window()->getActiveScreen(), page);
    EXPECT_EQ(page->getTitleBar()->getText().toUtf8(), "MATERIAL TYPE");
    // The catalogue came as PLA, ABS, TPU 95A, CPE, PC, so this order shows that the list is
    // sorted by material name.
    EXPECT_EQ(entries(page), (std::vector<std::string>{"ABS", "CPE", "PC", "PLA", "TPU 95A"}));
    EXPECT_TRUE(page->getListbox()->isSliderVisible()) << "a list longer than the screen scrolls";
    // Sixteen steps move four entries, from ABS to TPU 95A at index 4, whose guid g-tpu is sent;
    // four steps back then land on PLA at index 3.
    knob.turn(4 * 4);
    knob.press();
    knob.turn(-4);
    knob.press();
    // Each selection is tagged USER as its source, and a second press on another entry sends a
    // second message.
    EXPECT_EQ(procedures.answers(), (std::vector<std::string>{message("SELECT_MATERIAL:g-tpu:USER"),
                                                              message("SELECT_MATERIAL:g-pla:USER")}));
}

TEST_F(WizardMaterialSelectionTest, AnEmptyOrMissingCatalogueLeavesAnEmptyList)
{
    auto* page = new WizardMaterialSelection(wizard);
    setCatalogue("dbus.Array([], signature='a{ss}')");
    bringForward(page);
    EXPECT_EQ(entries(page), std::vector<std::string>{});
    EXPECT_EQ(page->getTitleBar()->getText().toUtf8(), "MATERIAL TYPE");
    // With no entries, neither a press nor a turn sends anything.
    knob.press();
    knob.turn(1);
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{});

    // The second half restarts the procedure after removing the mocked method, so the catalogue
    // call itself fails.
    procedures.finish(KEY);
    services.run("del objects[" + MockService::quote(DBusMaterial::PATH) +
                 "].methods['nl.orvane']"
                 "['getMaterialsForManualSelection']");
    // Standard output is captured and thrown away around the start, which keeps whatever the
    // failing call prints out of the test log.
    testing::internal::CaptureStdout();
    procedures.start(KEY, STEP);
    testing::internal::GetCapturedStdout();
    // The failed call leaves the list empty and the page still in front.
    EXPECT_EQ(entries(page), std::vector<std::string>{});
    EXPECT_EQ(window()->getActiveScreen(), page);
}

TEST_F(WizardMaterialSelectionTest, WhileATagIsExpectedTheWaitingScreenCoversTheList)
{
    auto* page = new WizardMaterialSelection(wizard);
    // This metadata asks for the waiting screen and names no expected material.
    procedures.setMetaData(KEY, "{'show_wait_for_rfid_tag': dbus.Int32(1), 'expected_material': 'None', "
                                "'display_hotend_nr': dbus.Int32(1)}");
    bringForward(page);
    runFrames();
    InfoScreen* waiting = page->getWaitingScreen();
    EXPECT_EQ(window()->getActiveScreen(), waiting);
    // The waiting screen's first button lets the user skip the tag and pick from the list instead.
    EXPECT_EQ(widgetsOf<GuiButton>(waiting).at(0)->getText().toUtf8(), "SELECT MATERIAL");
    // The string 'None' gives a generic sentence, a real name is put in front of 'material', and a
    // missing key leaves an empty name, hence the leading space in the third case.
    struct Case
    {
        char const* metadata;
        char const* text;
    } const cases[] = {
        {"{'show_wait_for_rfid_tag': dbus.Int32(1), 'expected_material': 'None'}",
         "Material not detected. Check spool or manually select material."},
        {"{'show_wait_for_rfid_tag': dbus.Int32(1), 'expected_material': 'PLA'}",
         "PLA material not detected. Check spool or manually select material."},
        {"{'show_wait_for_rfid_tag': dbus.Int32(1)}",
         " material not detected. Check spool or manually select material."},
    };
    for (auto const& c : cases) {
        changeMetaData(c.metadata);
        EXPECT_EQ(window()->getActiveScreen(), waiting) << c.metadata;
        EXPECT_EQ(textOf(waiting), c.text);
    }

    // The press answers SELECT_MANUALLY, but the switch back to the list waits for metadata that
    // turns show_wait_for_rfid_tag off.
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("SELECT_MANUALLY")});
    EXPECT_EQ(window()->getActiveScreen(), waiting) << "until the procedure stops waiting for a tag";
    changeMetaData("{'show_wait_for_rfid_tag': dbus.Int32(0), 'expected_material': 'None'}");
    EXPECT_EQ(window()->getActiveScreen(), page);
    // All five catalogue entries are back once the waiting screen gives way.
    EXPECT_EQ(entries(page).size(), 5u);
}

TEST_F(WizardMaterialSelectionTest, ATagReadWhileWaitingBringsTheConfirmation)
{
    auto* page = new WizardMaterialSelection(wizard);
    procedures.setMetaData(KEY, "{'show_wait_for_rfid_tag': dbus.Int32(1), 'expected_material': 'None'}");
    bringForward(page);
    runFrames();
    // A selected material reported while still waiting for a tag takes priority: the waiting
    // screen hides and the confirmation comes forward.
    changeMetaData(
        "{'show_wait_for_rfid_tag': dbus.Int32(1), 'selected_material': 'o-pla-red', "
        "'material_source': 'RFID', 'name': 'PLA', 'color': 'Red', 'display_hotend_nr': dbus.Int32(2)}");
    TwoButtonScreen* confirmation = page->getConfirmationScreen();
    EXPECT_FALSE(page->getWaitingScreen()->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), confirmation);
    // name and color give 'PLA (Red)', the RFID source gives 'detected', and display_hotend_nr 2
    // names the feeder.
    EXPECT_EQ(textOf(confirmation), "PLA (Red) material is detected.\nInsert in feeder 2 and confirm.");
    EXPECT_EQ(widgetsOf<GuiButton>(confirmation).at(0)->getText().toUtf8(), "CONFIRM");
    EXPECT_EQ(widgetsOf<GuiButton>(confirmation).at(1)->getText().toUtf8(), "< RETURN");
    EXPECT_GOLDEN_FRAME("wizard_material_confirmation");

    // One turn focuses CONFIRM; the second press adds nothing, so CONFIRM is answered only once.
    knob.turn(1);
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("CONFIRM")});
}

TEST_F(WizardMaterialSelectionTest, ATagOfAMaterialTheCatalogueLacksIsShownAsFarAsTheMetadataGoes)
{
    auto* page = new WizardMaterialSelection(wizard);
    // show_wait_for_rfid_tag is 0 but a material is selected, so the confirmation shows directly,
    // although the guid matches no catalogue entry.
    procedures.setMetaData(KEY, "{'show_wait_for_rfid_tag': dbus.Int32(0), 'selected_material': 'unknown-guid', "
                                "'material_source': 'RFID', 'color': dbus.Int32(3), 'display_hotend_nr': 1.0}");
    bringForward(page);
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), page->getConfirmationScreen());
    // With no name the sentence starts empty, the Int32 color 3 prints as (3), and the double 1.0
    // prints with two decimals as 1.00.
    EXPECT_EQ(textOf(page->getConfirmationScreen()), " (3) material is detected.\nInsert in feeder 1.00 and confirm.");
    knob.turn(1);
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("CONFIRM")});
}

TEST_F(WizardMaterialSelectionTest, ReturningResetsTheSelectionAndBringsTheListBack)
{
    auto* page = new WizardMaterialSelection(wizard);
    bringForward(page);
    // Four steps select CPE, the second entry.
    knob.turn(4);
    knob.press();
    // The USER source makes the sentence say 'selected' instead of 'detected'.
    changeMetaData("{'selected_material': 'g-cpe', 'material_source': 'USER', 'name': 'CPE', "
                   "'display_hotend_nr': dbus.Int32(1)}");
    TwoButtonScreen* confirmation = page->getConfirmationScreen();
    EXPECT_EQ(window()->getActiveScreen(), confirmation);
    EXPECT_EQ(textOf(confirmation), "CPE material is selected.\nInsert in feeder 1 and confirm.");

    // A turn of -1 focuses < RETURN rather than CONFIRM, and its press answers RESET_SELECTED.
    knob.turn(-1);
    knob.press();
    EXPECT_EQ(procedures.answers(),
              (std::vector<std::string>{message("SELECT_MATERIAL:g-cpe:USER"), message("RESET_SELECTED")}));
    EXPECT_EQ(window()->getActiveScreen(), confirmation) << "until the metadata drops the selection";
    // An empty selected_material counts as no selection, so the list comes back.
    changeMetaData("{'selected_material': '', 'display_hotend_nr': dbus.Int32(1)}");
    EXPECT_EQ(window()->getActiveScreen(), page);

    // A new selection can be confirmed, though no step came in between.
    knob.press();
    changeMetaData("{'selected_material': 'g-abs', 'material_source': 'USER', 'name': 'ABS'}");
    knob.turn(1);
    knob.press();
    // Only the last answer is checked, so whatever the earlier press on the list sent does not
    // affect this check.
    EXPECT_EQ(procedures.answers().back(), message("CONFIRM"));
}

TEST_F(WizardMaterialSelectionTest, SelectingWithoutLoadingHasNoFeederLine)
{
    // A wizard with its own key, SELECT_MATERIAL_WIZARD, on the window's root; the page is
    // registered for the step USER_SELECT_MATERIAL.
    auto* select = new Wizard(window()->getInitialScreen(), WizardMaterialSelection::SELECT_MATERIAL_WIZARD);
    auto* page = new WizardMaterialSelection(select);
    select->addPage("USER_SELECT_MATERIAL", page);
    procedures.setMetaData(WizardMaterialSelection::SELECT_MATERIAL_WIZARD,
                           "{'selected_material': 'g-pla', 'material_source': 'USER', 'name': 'PLA', "
                           "'display_hotend_nr': dbus.Int32(1)}");
    PrivateBus::sync();
    procedures.start(WizardMaterialSelection::SELECT_MATERIAL_WIZARD, "USER_SELECT_MATERIAL");
    runFrames();
    // Under this wizard key the confirmation leaves out the feeder line, even though
    // display_hotend_nr is given.
    EXPECT_EQ(textOf(page->getConfirmationScreen()), "PLA material is selected.");
}

TEST_F(WizardMaterialSelectionTest, TheFinishHidesEverythingOfThePage)
{
    auto* page = new WizardMaterialSelection(wizard);
    // A selection without a show_wait_for_rfid_tag key brings the confirmation forward.
    procedures.setMetaData(KEY, "{'selected_material': 'g-pla', 'name': 'PLA'}");
    bringForward(page);
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), page->getConfirmationScreen());
    procedures.finish(KEY);
    // Finishing also hides the confirmation screen, not only the page.
    EXPECT_FALSE(page->getConfirmationScreen()->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), below);
}

} // namespace
