/*
 * Drives FirmwareUpdateMenu through a fake printer service and a simulated knob. The tests check
 * which entries the menu lists, how often it polls target versions, and which confirmation and
 * check screens it opens before any update call reaches the system object. Each test builds a
 * fresh menu in SetUp, sets service state on the PrinterDouble and calls open() to show the menu.
 * It then turns and presses the knob and feeds signals through answer(). Expectations read screen
 * contents with ScreenProbe and the calls recorded on the system path; tests that count calls
 * clear the record after open() so that opening's own queries are left out.
 */
#include "Menus/FirmwareUpdateMenu.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/ConfirmLocalUpdateScreen.h"
#include "Menus/ConfirmSystemUpdateScreen.h"
#include "Menus/SystemUpdateCheckScreen.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every service property, recorded call and delivered signal in these tests uses this one object
// path.
constexpr char const* SYSTEM = DBusSystem::PATH;

class FirmwareUpdateMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        menu = new FirmwareUpdateMenu(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    void open()
    {
        menu->show();
        Knob::pass();
    }
    // Selects the entry at index of the menu just opened, and presses it.
    void pressEntry(int index)
    {
        // Turning is relative to the current focus: from entry 0 right after open(), pressEntry(2)
        // turns 2 × FOCUS_POSITIONS_PER_ENTRY positions to reach the third entry.
        knob.turn(index * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
    }
    void answer(std::string const& member, std::string const& signature, std::string const& arguments)
    {
        // Emits the signal as if from the system object, then passes the knob once so the screens
        // have reacted before the caller's next expectation.
        printer.deliver(SYSTEM, member, signature, arguments);
        Knob::pass();
    }
    GuiScreen* active() const { return GuiWindow::getInstance()->getActiveScreen(); }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    FirmwareUpdateMenu* menu = nullptr;
};

// Nightly is left out although the service reports it. Only usb1's files appear while usb0 still
// holds older.swu, and C.SWU, notes.swu.txt, swu and .hidden.swu are all left out. File entries
// carry an empty description; release entries carry their version.
TEST_F(FirmwareUpdateMenuTest, ListsTheNetworkReleasesInTheirOrderThenTheUpdateFilesOfTheLastDrive)
{
    printer.set(SYSTEM, "target_versions",
                "{'internal': '6.0-dev', 'nightly': '7', 'testing': '5.4.0', 'stable': '5.3.0'}");
    printer.insertDrive("usb0", {"older.swu"});
    printer.insertDrive("usb1",
                        {"a.swu", "b.swu", "firmware.swu", "C.SWU", "notes.swu.txt", "swu", ".hidden.swu"});
    open();
    EXPECT_EQ(ScreenProbe::entries(menu),
              (std::vector<std::string>{"Stable version", "Testing version", "Internal version",
                                        "firmware.swu", "b.swu", "a.swu", "< Return"}));
    EXPECT_EQ(ScreenProbe::descriptions(menu).at(0), "5.3.0");
    EXPECT_EQ(ScreenProbe::descriptions(menu).at(2), "6.0-dev");
    EXPECT_EQ(ScreenProbe::descriptions(menu).at(3), "");

    // An empty version map removes even Stable and Testing, which the other tests see when
    // target_versions is never set.
    printer.set(SYSTEM, "target_versions", "{}");
    printer.removeDrive("usb1");
    printer.removeDrive("usb0");
    open();
    EXPECT_EQ(ScreenProbe::entries(menu), std::vector<std::string>{"< Return"});
}

// Only an exact lower-case .swu ending counts: a bare .swu passes, while upper case, a further
// suffix, a missing dot or an empty name do not.
TEST_F(FirmwareUpdateMenuTest, UpdateFilesAreNamedBySuffixExactly)
{
    struct Case
    {
        char const* name;
        bool update;
    } const cases[] = {
        {"a.swu", true},      {".swu", true}, {"a.b.swu", true}, {"a.SWU", false},
        {"a.swu.bak", false}, {"swu", false}, {"a.swux", false}, {"", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(FirmwareUpdateMenu::isUpdateFile(c.name), c.update) << c.name;
    }
}

TEST_F(FirmwareUpdateMenuTest, StatusLinesAskForTheVersionsOnceASecondAtMost)
{
    open();
    printer.clearCalls();
    // Forty knob passes with the clock standing still must not query again. Once
    // VERSIONS_MAX_AGE_MS has passed, forty more passes still yield exactly one query.
    Knob::pass(40);
    EXPECT_TRUE(printer.calls(SYSTEM, "getUpdateTargetVersions").empty());
    clock.advance(FirmwareUpdateMenu::VERSIONS_MAX_AGE_MS);
    Knob::pass(40);
    EXPECT_EQ(printer.calls(SYSTEM, "getUpdateTargetVersions").size(), 1u);
}

TEST_F(FirmwareUpdateMenuTest, AFileFromTheDriveIsInstalledOnlyAfterAQuestionThatNamesIt)
{
    printer.insertDrive("usb0", {"firmware-5.3.0.swu"});
    open();
    printer.clearCalls();
    // No versions are set, so the entries are Stable, Testing, then the file, and index 2 picks
    // the file.
    pressEntry(2);
    ConfirmLocalUpdateScreen* question = menu->getConfirmLocalUpdateScreen();
    ASSERT_EQ(active(), question);
    EXPECT_EQ(ScreenProbe::labels(question),
              std::vector<std::string>{"Install the firmware in firmware-5.3.0.swu from the USB drive?"});
    EXPECT_EQ(ScreenProbe::buttons(question), (std::vector<std::string>{"INSTALL", "< RETURN"}));
    EXPECT_EQ(ScreenProbe::focused(question), "none") << "a stray press installs nothing";
    // The first press lands on no button. Turning -1 from there focuses < RETURN, which closes the
    // question without any call on the system object.
    knob.press();
    knob.turn(-1);
    knob.press();
    EXPECT_EQ(active(), menu);
    EXPECT_TRUE(printer.calls(SYSTEM).empty());

    // The menu still focuses the file entry, so this press reopens the question. Turning +1 then
    // focuses INSTALL, and the call carries the full path built from /media/ and the drive name.
    knob.press();
    knob.turn(1);
    knob.press();
    EXPECT_EQ(printer.calls(SYSTEM),
              std::vector<std::string>{"startLocalUpdate('/media/usb0/firmware-5.3.0.swu')"});
}

TEST_F(FirmwareUpdateMenuTest, ADriveRemovedUnderTheQuestionClosesItAndTheListFollowsTheDrives)
{
    printer.insertDrive("usb0", {"old.swu"});
    printer.insertDrive("usb1", {"new.swu"});
    open();
    pressEntry(2);
    ASSERT_EQ(active(), menu->getConfirmLocalUpdateScreen());
    // Removing the drive whose file is being asked about dismisses the question, and the list
    // falls back to usb0, the last drive still present.
    printer.removeDrive("usb1");
    Knob::pass();
    EXPECT_EQ(active(), menu);
    EXPECT_EQ(ScreenProbe::entries(menu),
              (std::vector<std::string>{"Stable version", "Testing version", "old.swu", "< Return"}));
}

TEST_F(FirmwareUpdateMenuTest, EachShowingOfACheckChecksOnceAndTheQuestionsAnswerClosesIt)
{
    open();
    // Check screens exist for each release type before any press, and the same object is reused
    // across showings.
    SystemUpdateCheckScreen* check = menu->getCheckScreen("stable");
    ASSERT_NE(check, nullptr);
    printer.clearCalls();
    pressEntry(0);
    EXPECT_EQ(active(), check);
    EXPECT_EQ(ScreenProbe::labels(check), std::vector<std::string>{"Checking for updates..."});
    EXPECT_EQ(ScreenProbe::buttons(check), std::vector<std::string>{"CANCEL"});
    EXPECT_EQ(printer.calls(SYSTEM, "checkForFirmwareUpdates"),
              std::vector<std::string>{"checkForFirmwareUpdates('stable')"});

    // Answers are matched by release type, so only the stable answer moves this check on to its
    // question.
    answer("onHasNewFirmware", "ss", "['testing', '5.4.0']");
    EXPECT_EQ(active(), check) << "an answer for another release type";
    answer("onHasNewFirmware", "ss", "['stable', '5.3.0']");
    ConfirmSystemUpdateScreen* question = check->getConfirmScreen();
    ASSERT_EQ(active(), question);
    EXPECT_EQ(ScreenProbe::labels(question),
              std::vector<std::string>{"New stable firmware available: 5.3.0"});

    // Back from the question: no second check, no loop.
    knob.turn(-1);
    knob.press();
    EXPECT_EQ(active(), menu);
    EXPECT_EQ(printer.calls(SYSTEM, "checkForFirmwareUpdates").size(), 1u);

    // Shown again: the same screens, one new check, and INSTALL starts the update.
    open();
    EXPECT_EQ(menu->getCheckScreen("stable"), check);
    pressEntry(0);
    EXPECT_EQ(printer.calls(SYSTEM, "checkForFirmwareUpdates").size(), 2u);
    answer("onHasNewFirmware", "ss", "['stable', '5.3.1']");
    // The new answer brings the question back. Turning +1 focuses INSTALL, which calls startUpdate
    // with the release type rather than a version and returns to the menu.
    knob.turn(1);
    knob.press();
    EXPECT_EQ(printer.calls(SYSTEM, "startUpdate"), std::vector<std::string>{"startUpdate('stable')"});
    EXPECT_EQ(active(), menu);
}

TEST_F(FirmwareUpdateMenuTest, AnAnswerThatNoCheckAwaitsIsIgnored)
{
    open();
    SystemUpdateCheckScreen* check = menu->getCheckScreen("testing");
    // The maintenance menu's own check at start-up answers while nothing waits.
    answer("onHasNewFirmware", "ss", "['testing', '5.4.0']");
    EXPECT_FALSE(check->getConfirmScreen()->isVisible());

    // Entry 1 is the testing check, and the bare press that follows lands on its only button,
    // CANCEL.
    pressEntry(1);
    knob.press();
    EXPECT_EQ(active(), menu) << "CANCEL closes the check";
    answer("onHasNewFirmware", "ss", "['testing', '5.4.0']");
    EXPECT_FALSE(check->getConfirmScreen()->isVisible()) << "a late answer";
}

TEST_F(FirmwareUpdateMenuTest, TheCheckSaysWhenThePrinterIsUpToDateOrTheCheckFailed)
{
    struct Case
    {
        char const* member;
        char const* text;
    } const cases[] = {
        {"onHasEqualFirmware", "Your Orvane 3 is running the latest stable firmware"},
        {"onFirmwareVersionLoadFailed", "Check for new firmware failed"},
    };
    for (auto const& c : cases) {
        // The menu is reopened for each case, so every case starts with a fresh check from entry
        // 0.
        open();
        SystemUpdateCheckScreen* check = menu->getCheckScreen("stable");
        pressEntry(0);
        answer(c.member, "s", "['stable']");
        EXPECT_EQ(active(), check) << c.member;
        EXPECT_EQ(ScreenProbe::labels(check), std::vector<std::string>{c.text}) << c.member;
        // Either outcome leaves < RETURN focused, so a single press goes back to the menu.
        EXPECT_EQ(ScreenProbe::focused(check), "< RETURN") << c.member;
        knob.press();
        EXPECT_EQ(active(), menu) << c.member;
    }
}

} // namespace
