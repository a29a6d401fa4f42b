/*
 * Tests the screen that covers its parent while a print runs its pre-print setup. The checks cover
 * when the screen is shown, the activity text and bar for each phase, the abort question, the
 * calibration offer, the tune menu and one golden frame. The fixture shares a test clock, a
 * private bus, a printing double and a knob across these checks. SetUp puts the print into
 * RUN_PRE_PRINT_SETUP and the setup procedure into CHECK, then clears the recorded calls. Each
 * test changes steps and metadata on the double, and refresh lets the screen pick them up.
 */
#include "Menus/PrePrintingScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Menus/TunePrintMenu.h"
#include "Support/GoldenFrame.h"
#include "Support/Knob.h"
#include "Support/PrintingDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// The window's active screen is the one in front, which is how the tests tell which screen a step
// raised.
GuiScreen* activeScreen()
{
    return GuiWindow::getInstance()->getActiveScreen();
}

// The pre-printing screen under a screen of its own, at the print's
// preparation step.
class PrePrintingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new PrePrintingScreen(WidgetScreen::showNewScreen());
        // The job name is set before the print starts, so the second label already reads
        // calibration_cube at the first check.
        printer.procedures().setMetaData("PRINT", "{'jobname': 'calibration_cube'}");
        printer.procedures().start("PRINT", "RUN_PRE_PRINT_SETUP");
        printer.procedures().start("PRE_PRINT_SETUP", "CHECK");
        // Clearing the calls made while starting leaves answers() holding only what the screen
        // itself sends later.
        printer.procedures().clearCalls();
    }
    // Lets the screen read what it shows again, and draws two frames: a
    // screen that the first one raises is in front in the second.
    void refresh()
    {
        time.advance(PrePrintingScreen::REFRESH_MS);
        Knob::pass(2);
    }
    GuiProgressbar* bar() const { return screen->getProgressbar(); }
    // Turns to the button with this text and presses it.
    void pressButton(std::string const& text)
    {
        GuiScreen* active = activeScreen();
        // The first try turns one step and later tries move back by GuiButton::FOCUS_SIZE, with at
        // most four tries in all.
        for (int step = 0; step < 4 && ScreenProbe::focused(active) != text; ++step) {
            knob.turn(step == 0 ? 1 : -GuiButton::FOCUS_SIZE);
        }
        // An assert here stops the test before the press, so a missing button cannot press
        // whatever happens to have focus.
        ASSERT_EQ(ScreenProbe::focused(active), text);
        knob.press();
    }

    TestClock time;
    PrivateBus bus;
    PrintingDouble printer;
    Knob knob;
    PrePrintingScreen* screen = nullptr;
};

TEST_F(PrePrintingScreenTest, CoversItsParentFromThePreparationStepUntilTheNextStepOfThePrint)
{
    EXPECT_EQ(activeScreen(), screen);
    EXPECT_EQ(ScreenProbe::labels(screen),
              (std::vector<std::string>{"Preparing to print:", "calibration_cube", "Preparing..."}));
    // The bar stays hidden until a phase with a progress figure begins.
    EXPECT_FALSE(bar()->isVisible()) << "no bar before a phase starts";
    EXPECT_EQ(ScreenProbe::buttons(screen), (std::vector<std::string>{"ABORT", "TUNE"}));
    // Moving the print to its next step hides the screen, and starting the preparation step again
    // brings it back to the front, so it can come up more than once.
    printer.procedures().next("PRINT", "PRINTING");
    EXPECT_FALSE(screen->isVisible());
    printer.procedures().start("PRINT", "RUN_PRE_PRINT_SETUP");
    EXPECT_EQ(activeScreen(), screen);
}

TEST_F(PrePrintingScreenTest, EachPhaseSetsItsTextAndStartsItsBarAndTheBarNeverMovesBack)
{
    // Each case enters a step, names the metadata key whose progress the screen reads for that
    // phase, and gives the expected text and the bar's starting value. The probe phase starts at
    // 0.1 although its progress is 0.0.
    struct Case
    {
        char const* procedure;
        char const* step;
        char const* metadataKey;
        char const* activity;
        float start;
    } const cases[] = {
        {"ALIGN_Z_AXIS", "WAIT_BED_TEMPERATURE", "SET_BED_TEMPERATURE_WAIT", "Heating build plate..", 0.0f},
        {"ALIGN_Z_AXIS", "HEATUP_HOTEND_WAIT_0", "SET_HOTEND_TEMPERATURE_WAIT", "Heating Hotcarts...", 0.0f},
        {"ALIGN_Z_AXIS", "PROBE_Z_AXIS", "ALIGN_Z_AXIS", "Active leveling...", 0.1f},
        {"PRE_PRINT_SETUP", "HEATUP_HOTEND_WAIT_0", "SET_HOTEND_TEMPERATURE_WAIT", "Heating Hotcarts...",
         0.0f},
    };
    for (auto const& c : cases) {
        // The progress is set before the step is entered, so the first read already finds a figure
        // at or below the phase's start.
        printer.procedures().setMetaData(c.metadataKey, "{'progress': 0.0}");
        printer.procedures().next(c.procedure, c.step);
        EXPECT_EQ(screen->getActivityLabel()->getText().toUtf8(), c.activity) << c.step;
        EXPECT_TRUE(bar()->isVisible()) << c.step;
        EXPECT_FALSE(bar()->isValuelessActivity()) << c.step;
        EXPECT_FLOAT_EQ(bar()->getValue(), c.start)
            << "a figure below the phase's start is ignored: " << c.step;

        struct Report
        {
            char const* progress;
            float shown;
        } const reports[] = {{"0.5", 0.5f}, {"0.3", 0.5f}, {"0.8", 0.8f}, {"'much'", 0.8f}, {"3.0", 1.0f}};
        for (auto const& report : reports) {
            printer.procedures().setMetaData(c.metadataKey,
                                             std::string("{'progress': ") + report.progress + "}");
            refresh();
            EXPECT_FLOAT_EQ(bar()->getValue(), report.shown) << c.step << " " << report.progress;
        }
    }
}

TEST_F(PrePrintingScreenTest, ALevellingProgressOfMinusOneHidesTheBarAndALaterFigureShowsItAgain)
{
    printer.procedures().setMetaData("ALIGN_Z_AXIS", "{'progress': 0.4}");
    printer.procedures().next("ALIGN_Z_AXIS", "PROBE_Z_AXIS_2");
    refresh();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FLOAT_EQ(bar()->getValue(), 0.4f);
    // A progress of -1.0 hides the bar instead of being ignored as a lower figure. The next
    // figure, 0.6, shows the bar with that value.
    printer.procedures().setMetaData("ALIGN_Z_AXIS", "{'progress': -1.0}");
    refresh();
    EXPECT_FALSE(bar()->isVisible());
    printer.procedures().setMetaData("ALIGN_Z_AXIS", "{'progress': 0.6}");
    refresh();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FLOAT_EQ(bar()->getValue(), 0.6f);
}

TEST_F(PrePrintingScreenTest, AbortAsksFirstAndOnlyYesAbortsThePrint)
{
    struct Case
    {
        char const* answer;
        Calls sent;
    } const cases[] = {
        {"NO", {}},
        {"YES", {"messageProcedure('PRINT', 'ABORT')"}},
    };
    for (auto const& c : cases) {
        printer.procedures().clearCalls();
        pressButton("ABORT");
        ASSERT_EQ(activeScreen(), screen->getAbortQuestion());
        EXPECT_EQ(printer.procedures().answers(), Calls{}) << "nothing before the answer";
        pressButton(c.answer);
        EXPECT_EQ(printer.procedures().answers(), c.sent) << c.answer;
        // With either answer the pre-printing screen is in front again, since the double does not
        // end the print on ABORT.
        EXPECT_EQ(activeScreen(), screen) << c.answer;
    }
}

TEST_F(PrePrintingScreenTest, WithoutABuildPlateOffsetItOffersToCalibrateOrToAbort)
{
    // This wait reason makes the screen raise its calibration request after a refresh.
    printer.procedures().setMetaData("PRE_PRINT_SETUP", "{'wait_reason': 'MANUAL_BED_LEVEL_UNKNOWN'}");
    refresh();
    TwoButtonScreen* request = screen->getCalibrationRequest();
    ASSERT_EQ(activeScreen(), request);

    // ABORT asks for confirmation first; NO goes back to the offer.
    pressButton("ABORT");
    ASSERT_EQ(activeScreen(), screen->getAbortQuestion());
    pressButton("NO");
    EXPECT_EQ(activeScreen(), request);
    EXPECT_EQ(printer.procedures().answers(), Calls{});

    // CALIBRATE starts the wizard's procedure with an empty option map.
    pressButton("CALIBRATE");
    EXPECT_EQ(printer.procedures().answers(),
              Calls{"startProcedure('MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD', @a{sv} {})"});
    ManualLevelBedAndNozzleWizard* wizard = screen->getLevellingWizard();
    // Starting the wizard's procedure on the double brings the wizard, or one of its children, to
    // the front. Finishing the procedure hides it.
    printer.procedures().start(wizard->getProcedureKey(), "LEVEL_BED");
    EXPECT_TRUE(activeScreen() == wizard || wizard->isChild(activeScreen())) << "the wizard is in front";
    printer.procedures().finish(wizard->getProcedureKey());
    EXPECT_FALSE(wizard->isVisible());

    // The offer stays while the check still waits, and goes when the check
    // moves on, also without an answer.
    refresh();
    ASSERT_EQ(activeScreen(), request);
    // The wait reason is removed before the step moves on, so the next read finds no reason to
    // keep the offer.
    printer.procedures().setMetaData("PRE_PRINT_SETUP", "{}");
    printer.procedures().next("PRE_PRINT_SETUP", "ALIGN_Z_AXIS");
    refresh();
    EXPECT_FALSE(request->isVisible());
    EXPECT_EQ(activeScreen(), screen);
}

TEST_F(PrePrintingScreenTest, TuneOpensItsTuneMenuInFront)
{
    pressButton("TUNE");
    // The tune menu shows only after one frame has passed.
    Knob::pass();
    EXPECT_EQ(activeScreen(), screen->getTuneMenu());
    screen->getTuneMenu()->hideAll();
    Knob::pass();
    EXPECT_EQ(activeScreen(), screen);
}

TEST_F(PrePrintingScreenTest, GoldenPrePrintingHeatingTheHotcarts)
{
    // The hot-end heating phase is rendered at half progress for comparison with the stored frame.
    printer.procedures().setMetaData("SET_HOTEND_TEMPERATURE_WAIT", "{'progress': 0.5}");
    printer.procedures().next("PRE_PRINT_SETUP", "HEATUP_HOTEND_WAIT_0");
    refresh();
    EXPECT_GOLDEN_FRAME("pre_printing_heating");
}

} // namespace
