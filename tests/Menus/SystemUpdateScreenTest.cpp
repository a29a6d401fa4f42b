/*
 * Tests the firmware update screen against a printer double serving the system service. setUpdate
 * changes the served update_state and update_progress. startUpdate sends the
 * onUpdateProcedureStart signal that shows the screen. nextSecond advances the test clock by one
 * refresh period so the screen reads the state again through getUpdateState. The tests cover the
 * text, progress bar and Return button for each state, closing only when a button is offered, the
 * read rate, and the stall timeout that offers Return when progress stops.
 */
#include "Menus/SystemUpdateScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Support/GoldenFrame.h"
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

using WidgetScreen::runFrames;

std::string const RETURN = "< RETURN";

class SystemUpdateScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new SystemUpdateScreen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    void setUpdate(std::string const& state, double progress)
    {
        printer.set(DBusSystem::PATH, "update_state", "'" + state + "'");
        // std::to_string writes a double with six decimals, so 42.5 is served as 42.500000.
        printer.set(DBusSystem::PATH, "update_progress", std::to_string(progress));
    }

    // The system service starts an update; the screen reads the state at once.
    void startUpdate()
    {
        printer.deliver(DBusSystem::PATH, "onUpdateProcedureStart", "", "[]");
        runFrames();
    }

    // The next refresh, a second later.
    void nextSecond()
    {
        // Exactly one period; one millisecond less brings no new read.
        clock.advance(SystemUpdateScreen::REFRESH_MS);
        runFrames();
    }

    bool barVisible() const { return ScreenProbe::progressbar(screen)->isVisible(); }
    float barValue() const { return ScreenProbe::progressbar(screen)->getValue(); }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    SystemUpdateScreen* screen = nullptr;
};

TEST_F(SystemUpdateScreenTest, EachStateHasItsTextAndOnlyAnUpdateInProgressHoldsTheScreen)
{
    // Progress is a percentage mapped to the bar as progress/100 and held to 0..1: 42.5 gives
    // 0.425, 250 gives 1.0 and -1 gives 0.0. Only the download states show the bar, and the
    // failure, idle, unknown and empty states offer Return. An unknown or empty state is shown as
    // its raw text.
    struct Case
    {
        char const* state;
        double progress;
        std::string text;
        bool bar;
        float value;
        std::vector<std::string> buttons;
    } const cases[] = {
        {"INIT_DOWNLOAD", 0.0, "Downloading new firmware...", true, 0.0f, {}},
        {"DOWNLOADING", 42.5, "Downloading new firmware...", true, 0.425f, {}},
        {"DOWNLOADING", 250.0, "Downloading new firmware...", true, 1.0f, {}},
        {"DOWNLOADING", -1.0, "Downloading new firmware...", true, 0.0f, {}},
        {"COPYING", 0.0, "Copying new firmware...", false, 0.0f, {}},
        {"VERIFYING", 0.0, "Checking new firmware...", false, 0.0f, {}},
        {"INSTALLING", 0.0, "Installing new firmware.\nDo not power off printer.", false, 0.0f, {}},
        {"FAILED_DOWNLOAD", 0.0, "Failed to download firmware update.", false, 0.0f, {RETURN}},
        {"FAILED_USB", 0.0, "Failed to read firmware update from the USB drive.", false, 0.0f, {RETURN}},
        {"FAILED_SIGNATURE", 0.0, "Failed to verify firmware update.", false, 0.0f, {RETURN}},
        {"IDLE", 0.0, "IDLE", false, 0.0f, {RETURN}},
        {"A_NEW_STATE", 0.0, "A_NEW_STATE", false, 0.0f, {RETURN}},
        {"", -1.0, "", false, 0.0f, {RETURN}},
        // After a failure, a second update shows its progress again.
        {"DOWNLOADING", 10.0, "Downloading new firmware...", true, 0.1f, {}},
    };
    // One start signal covers every case; the screen stays shown throughout, and each case is read
    // after the next refresh.
    startUpdate();
    for (auto const& c : cases) {
        setUpdate(c.state, c.progress);
        nextSecond();
        EXPECT_TRUE(screen->isVisible()) << c.state;
        EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{c.text}) << c.state;
        EXPECT_EQ(barVisible(), c.bar) << c.state;
        if (c.bar) {
            EXPECT_FLOAT_EQ(barValue(), c.value) << c.state << " " << c.progress;
        }
        EXPECT_EQ(ScreenProbe::buttons(screen), c.buttons) << c.state;
        // A press closes the screen at once when it may be closed.
        EXPECT_EQ(ScreenProbe::focused(screen), c.buttons.empty() ? "none" : RETURN) << c.state;
    }
}

TEST_F(SystemUpdateScreenTest, ShowsOnAStartAndReturnClosesAFailedUpdate)
{
    Knob knob;
    setUpdate("DOWNLOADING", 50.0);
    // Served progress alone does not show the screen; only the start signal does.
    EXPECT_FALSE(screen->isVisible());
    startUpdate();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_GOLDEN_FRAME("system_update_downloading");
    // While downloading there is no button, so a press leaves the screen up.
    knob.press();
    EXPECT_TRUE(screen->isVisible()) << "nothing to press while the update runs";

    setUpdate("FAILED_DOWNLOAD", 0.0);
    nextSecond();
    EXPECT_GOLDEN_FRAME("system_update_failed_download");
    knob.press();
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(SystemUpdateScreenTest, AsksForTheStateOnceASecondInOneCall)
{
    setUpdate("DOWNLOADING", 10.0);
    // Calls are cleared after setUpdate, so only the screen's own reads are counted.
    printer.clearCalls();
    startUpdate();
    // Thirty frames with the clock unmoved give exactly one read, the one made when the start
    // signal arrives.
    runFrames(30);
    EXPECT_EQ(printer.calls(DBusSystem::PATH), std::vector<std::string>{"getUpdateState()"});
    // One millisecond short of a period there is no new read; the last millisecond brings the
    // second one.
    clock.advance(SystemUpdateScreen::REFRESH_MS - 1);
    runFrames();
    EXPECT_EQ(printer.calls(DBusSystem::PATH).size(), 1u);
    clock.advance(1);
    runFrames();
    EXPECT_EQ(printer.calls(DBusSystem::PATH).size(), 2u);
}

TEST_F(SystemUpdateScreenTest, AnUpdateThatStallsCanBeLeftAndOneThatMovesAgainCannot)
{
    setUpdate("DOWNLOADING", 30.0);
    startUpdate();
    // The clock jumps to one period short of the stall timeout with progress still at 30, so no
    // Return is offered yet.
    clock.advance(SystemUpdateScreen::STALL_TIMEOUT_MS - SystemUpdateScreen::REFRESH_MS);
    runFrames();
    EXPECT_TRUE(ScreenProbe::buttons(screen).empty());
    // One more period with unchanged progress reaches the timeout and offers Return, while the
    // label keeps the download text.
    nextSecond();
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{RETURN});
    EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{"Downloading new firmware..."});

    // Progress moving from 30 to 31 takes the Return away again.
    setUpdate("DOWNLOADING", 31.0);
    nextSecond();
    EXPECT_TRUE(ScreenProbe::buttons(screen).empty());
}

} // namespace
