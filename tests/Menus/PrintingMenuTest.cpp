/*
 * Tests the printing menu under a PrintingDouble. The checks cover that it is shown exactly while
 * the printer's state is printing, and the pause button and status for each job state. They also
 * cover the progress bar and remaining time from the PRINT metadata, including figures that are no
 * numbers, and the heating text while resuming. The remaining checks are a limit on metadata
 * reads, the tune menu and a golden frame. Two further tests use no fixture: one starts a print
 * while the main menu's file browser is open, the other starts the display in the middle of a
 * print. refresh advances the clock by METADATA_MAX_AGE_MS so the next frame reads the metadata
 * again.
 */
#include "Menus/PrintingMenu.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/FileSelectionMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/PostPrintingScreen.h"
#include "Menus/TunePrintMenu.h"
#include "Support/GoldenFrame.h"
#include "Support/Knob.h"
#include "Support/PrintingDouble.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"
#include "Support/TestEnvironment.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

GuiScreen* activeScreen()
{
    return GuiWindow::getInstance()->getActiveScreen();
}

// A printer that runs a print, and the printing menu built as the main menu
// builds it: below a screen of its own.
class PrintingMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        menu = new PrintingMenu(WidgetScreen::showNewScreen());
        // No print runs yet, so the menu starts hidden.
        Knob::pass();
    }

    void startPrinting()
    {
        // A time_remaining of 5400 s shows as 1h 30min, and progress 0.25 fills a quarter of the
        // bar, as the next test checks.
        printer.procedures().setMetaData(
            "PRINT", "{'jobname': 'calibration_cube', 'progress': 0.25, 'time_remaining': 5400.0}");
        printer.change(PrintingDouble::PRINTER, "state", "'printing'");
        printer.change(PrintingDouble::PRINTER, "job_state", "'printing'");
        printer.procedures().start("PRINT", "PRINTING");
        // Every caller depends on the menu being in front once the print runs.
        ASSERT_EQ(activeScreen(), menu);
    }
    // Lets the menu read what it shows again, and draws a frame.
    void refresh()
    {
        time.advance(PrintingMenu::METADATA_MAX_AGE_MS);
        Knob::pass();
    }
    std::string secondLine() const { return menu->getSecondLineLabel()->getText().toUtf8(); }

    TestClock time;
    PrivateBus bus;
    PrintingDouble printer;
    Knob knob;
    PrintingMenu* menu = nullptr;
};

TEST_F(PrintingMenuTest, IsShownExactlyWhileThePrinterIsPrinting)
{
    EXPECT_FALSE(menu->isVisible());
    struct Step
    {
        char const* state;
        bool visible;
    } const steps[] = {{"printing", true}, {"idle", false}, {"printing", true}, {"error", false}};
    for (auto const& step : steps) {
        printer.change(PrintingDouble::PRINTER, "state", std::string("'") + step.state + "'");
        Knob::pass();
        EXPECT_EQ(menu->isVisible(), step.visible) << step.state;
        EXPECT_EQ(activeScreen() == menu, step.visible) << step.state;
    }
}

TEST_F(PrintingMenuTest, TheJobStateSetsThePauseButtonAndTheStatusAndThePressPausesOrResumes)
{
    startPrinting();
    // Each job state maps to a pause state, a button text, a status text and the procedure a press
    // starts. Only paused starts RESUME_PRINT, and every other state, the unknown 'none' included,
    // starts PAUSE_PRINT. 'none' also falls back to the printing look.
    struct Case
    {
        char const* jobState;
        PrintingMenu::PauseState pauseState;
        char const* button;
        char const* status;
        char const* started;
    } const cases[] = {
        {"printing", PrintingMenu::PRINTING, "PAUSE", "Printing:", "PAUSE_PRINT"},
        {"pausing", PrintingMenu::PAUSING, "PAUSING", "Printing:", "PAUSE_PRINT"},
        {"paused", PrintingMenu::PAUSED, "RESUME", "Print paused.", "RESUME_PRINT"},
        {"resuming", PrintingMenu::RESUMING, "RESUMING", "Resuming:", "PAUSE_PRINT"},
        {"none", PrintingMenu::PRINTING, "PAUSE", "Printing:", "PAUSE_PRINT"},
    };
    // One turn focuses the pause button, and the focus stays on it while the job state changes, so
    // each press in the loop hits it.
    knob.turn(1);
    ASSERT_TRUE(menu->getPauseButton()->hasFocus());
    for (auto const& c : cases) {
        printer.change(PrintingDouble::PRINTER, "job_state", std::string("'") + c.jobState + "'");
        EXPECT_EQ(menu->getPauseState(), c.pauseState) << c.jobState;
        EXPECT_EQ(menu->getPauseButton()->getText().toUtf8(), c.button) << c.jobState;
        EXPECT_EQ(menu->getStatusLabel()->getText().toUtf8(), c.status) << c.jobState;
        printer.procedures().clearCalls();
        knob.press();
        EXPECT_EQ(printer.starts(),
                  std::vector<std::string>{std::string("startProcedure('") + c.started + "', @a{sv} {})"})
            << c.jobState;
    }
}

TEST_F(PrintingMenuTest, ProgressAndTimeRemainingFromTheMetadataAndUnknownForFiguresThatAreNoNumbers)
{
    startPrinting();
    EXPECT_EQ(menu->getJobNameLabel()->getText().toUtf8(), "calibration_cube");
    EXPECT_EQ(secondLine(), "1h 30min");
    EXPECT_FLOAT_EQ(menu->getProgressbar()->getValue(), 0.25f);

    // Times: 90 s shows as 1min 30s, an Int32 7200 as 2h 0min, and 172800 as 2d 0h. A negative,
    // NaN, infinite or huge figure, or a missing one, shows Time unknown. Progress: Int32 1 shows
    // as 1.0 and 7.0 is capped at 1.0. A progress of -1.0, -0.5, NaN, text or none makes the bar
    // move without a value, and the last value is held: 1.0, then 0.1, then 0.2.
    struct Case
    {
        char const* metadata;
        bool moving;
        float value;
        char const* secondLine;
    } const cases[] = {
        {"{'progress': 0.5, 'time_remaining': 90.0}", false, 0.5f, "1min 30s"},
        {"{'progress': dbus.Int32(1), 'time_remaining': dbus.Int32(7200)}", false, 1.0f, "2h 0min"},
        {"{'progress': -1.0, 'time_remaining': 0.0}", true, 1.0f, "0min 0s"},
        {"{'progress': 0.75, 'time_remaining': 172800.0}", false, 0.75f, "2d 0h"},
        // A fraction beyond the whole fills the bar and no more.
        {"{'progress': 7.0, 'time_remaining': 60.0}", false, 1.0f, "1min 0s"},
        {"{'progress': float('nan'), 'time_remaining': float('nan')}", true, 1.0f, "Time unknown."},
        {"{'progress': 0.1, 'time_remaining': -30.0}", false, 0.1f, "Time unknown."},
        {"{'progress': -0.5, 'time_remaining': float('inf')}", true, 0.1f, "Time unknown."},
        {"{'progress': 0.2, 'time_remaining': 1e300}", false, 0.2f, "Time unknown."},
        {"{'progress': 'half', 'time_remaining': '10 minutes'}", true, 0.2f, "Time unknown."},
        {"{}", true, 0.2f, "Time unknown."},
    };
    for (auto const& c : cases) {
        printer.procedures().setMetaData("PRINT", c.metadata);
        refresh();
        EXPECT_EQ(menu->getProgressbar()->isValuelessActivity(), c.moving) << c.metadata;
        EXPECT_FLOAT_EQ(menu->getProgressbar()->getValue(), c.value) << c.metadata;
        EXPECT_EQ(secondLine(), c.secondLine) << c.metadata;
    }
    // With no jobname left in the metadata, the name label is emptied.
    EXPECT_EQ(menu->getJobNameLabel()->getText().toUtf8(), "") << "the job name is gone from the metadata";
}

TEST_F(PrintingMenuTest, WhileResumingTheHotcartsHeatAndTheNameAndTimeStay)
{
    startPrinting();
    // While resuming, the second line shows the heating text and the bar follows
    // SET_HOTEND_TEMPERATURE_WAIT at 0.4. The new name and progress set on PRINT are held back
    // until the job prints again.
    printer.procedures().setMetaData("SET_HOTEND_TEMPERATURE_WAIT", "{'progress': 0.4}");
    printer.change(PrintingDouble::PRINTER, "job_state", "'resuming'");
    printer.procedures().setMetaData("PRINT",
                                     "{'jobname': 'other', 'progress': 0.9, 'time_remaining': 60.0}");
    refresh();
    EXPECT_EQ(secondLine(), "Heating Hotcarts...");
    EXPECT_FALSE(menu->getProgressbar()->isValuelessActivity());
    EXPECT_FLOAT_EQ(menu->getProgressbar()->getValue(), 0.4f);
    EXPECT_EQ(menu->getJobNameLabel()->getText().toUtf8(), "calibration_cube");

    printer.change(PrintingDouble::PRINTER, "job_state", "'printing'");
    refresh();
    EXPECT_EQ(secondLine(), "1min 0s") << "the time comes back, not the heating text";
    EXPECT_EQ(menu->getJobNameLabel()->getText().toUtf8(), "other");
    EXPECT_FLOAT_EQ(menu->getProgressbar()->getValue(), 0.9f);
}

TEST_F(PrintingMenuTest, AsksForThePrintsMetadataAtMostTwiceASecond)
{
    startPrinting();
    printer.procedures().clearCalls();
    // Four seconds of frames, 25 ms apart.
    for (int frame = 0; frame < 160; ++frame) {
        time.advance(25);
        Knob::pass();
    }
    std::size_t reads = 0;
    for (auto const& call : printer.procedures().calls(true)) {
        // rfind at position 0 matches only calls that begin with the prefix.
        reads += call.rfind("getProcedureMetaData(", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(reads, 4u);
    EXPECT_LE(reads, 8u);
}

TEST_F(PrintingMenuTest, TuneOpensTheTuneMenuOverThePrint)
{
    startPrinting();
    // The loop makes at most 20 turns, and the assert below fails if the tune button never gets
    // focus.
    for (int step = 0; step < 20 && !menu->getTuneButton()->hasFocus(); ++step) {
        knob.turn(1);
    }
    ASSERT_TRUE(menu->getTuneButton()->hasFocus());
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu->getTuneMenu());
    menu->getTuneMenu()->hideAll();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu);
}

TEST_F(PrintingMenuTest, GoldenPrintingMenu)
{
    startPrinting();
    knob.turn(1);
    EXPECT_GOLDEN_FRAME("printing_menu");
}

// A print started from the web side while the file browser is open: the
// printing menu, made by the main menu before the browser, takes the
// display, and gives it back when the print has ended.
TEST(PrintingMenuInTheMainMenuTest, APrintStartedElsewhereCoversTheFileBrowserUntilItEnds)
{
    TestClock time;
    PrivateBus bus;
    PrintingDouble printer;
    WidgetScreen::prepareFontsAndPictures();
    // The main menu is given a mounts table that holds only /proc.
    TestEnvironment::writeFile("/proc/mounts", "proc /proc proc rw 0 0\n");
    auto* mainMenu = new MainMenu(GuiWindow::getInstance()->getInitialScreen());
    mainMenu->show();
    Knob knob;
    Knob::pass();
    // One turn and a press open the main menu's first button screen, which must be the file
    // browser.
    knob.turn(1);
    knob.press();
    auto* browser = dynamic_cast<FileSelectionMenu*>(mainMenu->getButtonScreen(0));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->isVisible());

    // The print comes with web origin metadata, and the menu the main menu built takes the display
    // once the metadata has been read.
    printer.procedures().setMetaData("PRINT", "{'jobname': 'from the web', 'origin': 'WEB_API'}");
    printer.change(PrintingDouble::PRINTER, "state", "'printing'");
    printer.procedures().start("PRINT", "PRINTING");
    time.advance(PrintingMenu::METADATA_MAX_AGE_MS);
    Knob::pass();
    auto* printing = dynamic_cast<PrintingMenu*>(activeScreen());
    ASSERT_NE(printing, nullptr);
    EXPECT_EQ(printing->getJobNameLabel()->getText().toUtf8(), "from the web");

    printer.procedures().finish("PRINT");
    printer.change(PrintingDouble::PRINTER, "state", "'idle'");
    Knob::pass();
    EXPECT_FALSE(printing->isVisible());
    // When the print ends, the browser, or a child of it, is in front again.
    EXPECT_TRUE(activeScreen() == browser || activeScreen()->getParent() == browser)
        << "the browser left open is back";
}

// The display started again while a print runs: the printing menu reads
// the printer's state and job state when it is built, and the screen of the
// print's current step comes up; a count of Hotcarts beyond the head's two
// slots asks for no slot that does not exist.
TEST(PrintingMenuStartedMidPrintTest, ShowsThePrintAndItsStepAsTheyAre)
{
    TestClock time;
    PrivateBus bus;
    // The printer reports printing, a paused job and seven hot-ends. PRINT is in RUN_POST_PRINT
    // while DEPRIME cools the hot-ends.
    MockService service(DBusPrinter::SERVICE);
    PrinterProcedures procedures(
        service, "{'state': 'printing', 'job_state': 'paused', 'hotend_count': dbus.Int32(7)}");
    procedures.setActive("[('PRINT', 'RUN_POST_PRINT'), ('DEPRIME', 'COOLDOWN_HOTENDS_WAIT_0')]");
    WidgetScreen::prepareFontsAndPictures();
    // Output written while the menu is built is captured and then discarded unchecked.
    testing::internal::CaptureStdout();
    auto* menu = new PrintingMenu(WidgetScreen::showNewScreen());
    // This reports the procedures already running, which brings up the post-printing screen for
    // the current step.
    DBusPrinter::getInstance()->updateInitialActiveProcedures();
    Knob::pass();
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getPauseState(), PrintingMenu::PAUSED);
    EXPECT_EQ(menu->getPauseButton()->getText().toUtf8(), "RESUME");
    EXPECT_EQ(menu->getStatusLabel()->getText().toUtf8(), "Print paused.");
    PostPrintingScreen* post = menu->getPostPrintingScreen();
    EXPECT_EQ(activeScreen(), post);
    // The reported count of 7 is limited to 2, so the info text lists two temperatures.
    EXPECT_EQ(post->getHotendCount(), 2);
    EXPECT_EQ(post->getInfoLabel()->getText().toUtf8(), "Cooling Hotcarts.\n0°C 0°C");
}

} // namespace
