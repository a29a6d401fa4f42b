/*
 * Tests the screens the printing menu brings forward once a print ends. A printing double on a
 * private bus drives them, and the tests set its procedure steps, metadata and properties. Each
 * test starts from the fixture's running PRINT procedure and moves it to a later step. It then
 * advances the test clock by one post-printing refresh period and lets the knob pass, so the
 * screens update. Finally it reads the screens' labels and visibility and the procedure answers
 * sent back. Buttons are reached by turning the knob until the focused text matches, so the tests
 * depend on the screens' focus order.
 */
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Menus/Components/BackConfirmScreen.h"
#include "Menus/PostPrintingScreen.h"
#include "Menus/PrintingDoneWaitForCleanScreen.h"
#include "Menus/PrintingMenu.h"
#include "Menus/ReprintAfterAbortScreen.h"
#include "Support/Knob.h"
#include "Support/PrintingDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Every check of which screen is showing goes through the window singleton's active screen.
GuiScreen* activeScreen()
{
    return GuiWindow::getInstance()->getActiveScreen();
}

// A print that has ended, followed by the printing menu and the screens it
// owns for the time after printing.
class AfterPrintingScreensTest : public ::testing::Test
{
protected:
    // Fonts and pictures are prepared before the menu builds its screens. The PRINT metadata is
    // set before the procedure starts, so the first step already carries a job name and a zero
    // abort flag. clearCalls then drops what the start recorded, so answers() in each test holds
    // only what that test caused.
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        menu = new PrintingMenu(WidgetScreen::showNewScreen());
        printer.procedures().setMetaData("PRINT",
                                         "{'jobname': 'cube', 'aborted': dbus.Int32(0), 'result': ''}");
        printer.change(PrintingDouble::PRINTER, "state", "'printing'");
        printer.procedures().start("PRINT", "PRINTING");
        printer.procedures().clearCalls();
    }
    void refresh()
    {
        // One refresh period followed by one knob pass gives the screens a single update. The
        // clean-up test relies on this: at 59°C the first frame still shows the temperature, and
        // only the next frame shows the removal text.
        time.advance(PostPrintingScreen::REFRESH_MS);
        Knob::pass();
    }
    // Turns to the button with this text and presses it.
    void pressButton(std::string const& text)
    {
        GuiScreen* active = activeScreen();
        // The first turn moves focus by 1, and later turns move it by -GuiButton::FOCUS_SIZE. At
        // most four turns are tried, and the ASSERT below ends the test when the text was not
        // reached, so a button farther away cannot be pressed this way.
        for (int step = 0; step < 4 && ScreenProbe::focused(active) != text; ++step) {
            knob.turn(step == 0 ? 1 : -GuiButton::FOCUS_SIZE);
        }
        ASSERT_EQ(ScreenProbe::focused(active), text);
        knob.press();
    }
    std::string info(GuiScreen const* screen) const
    {
        // Labels are joined with '|' and no leading separator. For example, "Print finished." and
        // "Clearing Hotcarts." give "Print finished.|Clearing Hotcarts.", and a screen without
        // labels gives an empty string.
        std::vector<std::string> const labels = ScreenProbe::labels(screen);
        std::string text;
        for (auto const& label : labels) {
            text += (text.empty() ? "" : "|") + label;
        }
        return text;
    }

    // Members are built in declaration order, so the clock and the private bus exist before the
    // printing double. The menu pointer is set only in SetUp.
    TestClock time;
    PrivateBus bus;
    PrintingDouble printer;
    Knob knob;
    PrintingMenu* menu = nullptr;
};

TEST_F(AfterPrintingScreensTest, ThePostPrintScreenFollowsTheRetractionAndCoolingOfTheHotcarts)
{
    PostPrintingScreen* post = menu->getPostPrintingScreen();
    struct Case
    {
        char const* printStep;
        char const* metadata;
        char const* deprimeStep; // empty: the retraction has not started
        char const* labels;
        bool bar;
        float value;
    } const cases[] = {
        {"RUN_POST_PRINT", "{'aborted': dbus.Int32(0)}", "", "Print finished.|Finalizing...|Please wait...",
         false, 0.0f},
        {"RUN_POST_PRINT", "{'aborted': dbus.Int32(0)}", "RETRACT_MATERIAL",
         "Print finished.|Clearing Hotcarts.", true, 0.5f},
        {"RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP", "{'aborted': dbus.Int32(1)}", "COOLDOWN_HOTENDS_WAIT",
         "Print aborted.|Cooling Hotcarts.\n22°C 22°C", true, 0.5f},
        {"RUN_POST_PRINT", "{'aborted': 'yes'}", "COOLDOWN_HOTENDS_WAIT_1",
         "Print finished.|Cooling Hotcarts.\n22°C 22°C", true, 0.5f},
    };
    // Each case sets PRINT's metadata before stepping, so the screen reads that case's abort flag.
    // A non-integer 'aborted' such as 'yes' still reads as finished.
    for (auto const& c : cases) {
        printer.procedures().setMetaData("PRINT", c.metadata);
        printer.procedures().setMetaData("DEPRIME", "{'progress': 0.5}");
        printer.procedures().next("PRINT", c.printStep);
        // An empty deprimeStep leaves DEPRIME not running, which gives the finalizing text with no
        // progress bar.
        if (*c.deprimeStep != '\0') {
            printer.procedures().start("DEPRIME", c.deprimeStep);
        }
        refresh();
        ASSERT_EQ(activeScreen(), post) << c.printStep;
        EXPECT_EQ(info(post), c.labels) << c.deprimeStep;
        EXPECT_EQ(post->getProgressbar()->isVisible(), c.bar) << c.deprimeStep;
        EXPECT_EQ(post->getStartNewPrintButton()->isVisible(), c.bar) << "only while the retraction runs";
        if (c.bar) {
            EXPECT_FLOAT_EQ(post->getProgressbar()->getValue(), c.value);
        }
        // Once DEPRIME finishes, every line after the first falls back to the finalizing text. The
        // substr after the first '|' drops the finished or aborted line, so this check holds for
        // every case.
        printer.procedures().finish("DEPRIME");
        refresh();
        EXPECT_TRUE(post->getPleaseWaitLabel()->isVisible());
        EXPECT_EQ(info(post).substr(info(post).find('|') + 1), "Finalizing...|Please wait...");
    }
    // No refresh follows this step, so the post-printing screen hides on the step change alone.
    printer.procedures().next("PRINT", "WAIT_FOR_CLEANUP");
    EXPECT_FALSE(post->isVisible());
}

TEST_F(AfterPrintingScreensTest, StartNewPrintSkipsTheRetractionOnlyAfterTheWarningIsConfirmed)
{
    PostPrintingScreen* post = menu->getPostPrintingScreen();
    printer.procedures().next("PRINT", "RUN_POST_PRINT");
    printer.procedures().start("DEPRIME", "RETRACT_MATERIAL");
    struct Case
    {
        char const* answer;
        Calls sent;
    } const cases[] = {
        {"< RETURN", {}},
        {"CONFIRM", {"messageProcedure('DEPRIME', 'ABORT')"}},
    };
    // The RETURN case sends nothing and comes back to the post screen, so the CONFIRM case can
    // reuse the DEPRIME procedure that is still running.
    for (auto const& c : cases) {
        pressButton("START NEW PRINT");
        ASSERT_EQ(activeScreen(), post->getSkipConfirmation());
        // Opening the warning sends no answer; only its confirm button does.
        EXPECT_EQ(printer.procedures().answers(), Calls{});
        pressButton(c.answer);
        EXPECT_EQ(printer.procedures().answers(), c.sent) << c.answer;
        EXPECT_EQ(activeScreen(), post);
    }
}

TEST_F(AfterPrintingScreensTest, TheCleanUpScreenWaitsForThePlateToCoolAndThenForThePrintToBeRemoved)
{
    PrintingDoneWaitForCleanScreen* clean = menu->getWaitForCleanScreen();
    printer.change(PrintingDouble::BED, "current_temperature", "60.0");
    printer.procedures().next("PRINT", "WAIT_FOR_CLEANUP");
    ASSERT_EQ(activeScreen(), clean);
    EXPECT_TRUE(clean->isCooling());

    // At 60°C the screen keeps cooling and at 59°C the wait ends. Once the wait has ended, a later
    // rise to 70°C does not bring it back.
    struct Step
    {
        char const* temperature;
        bool cooling;
        char const* text;
    } const steps[] = {
        {"60.0", true, "Print finished.\nCooling down build plate: 60°C"},
        // At 59 the wait ends in that frame, which still shows the temperature.
        {"59.0", false, "Print finished.\nCooling down build plate: 59°C"},
        {"59.0", false, "Print finished.\nCarefully remove the print from the build plate."},
        {"70.0", false, "Print finished.\nCarefully remove the print from the build plate."},
    };
    for (auto const& step : steps) {
        printer.change(PrintingDouble::BED, "current_temperature", step.temperature);
        refresh();
        EXPECT_EQ(clean->isCooling(), step.cooling) << step.temperature;
        EXPECT_EQ(clean->getInfoText().toUtf8(), step.text) << step.temperature;
    }
    // Neither the cooling nor the text changes send an answer to the procedure.
    EXPECT_EQ(printer.procedures().answers(), Calls{});
    pressButton("PRINT REMOVED");
    EXPECT_EQ(printer.procedures().answers(), Calls{"messageProcedure('PRINT', 'PRINTER_CLEANED')"});
    printer.procedures().next("PRINT", "OFFER_REPRINT");
    EXPECT_FALSE(clean->isVisible());
}

TEST_F(AfterPrintingScreensTest, PrintRemovedWhileThePlateCoolsOnlySkipsTheWait)
{
    PrintingDoneWaitForCleanScreen* clean = menu->getWaitForCleanScreen();
    printer.change(PrintingDouble::BED, "current_temperature", "90.0");
    printer.procedures().next("PRINT", "WAIT_FOR_CLEANUP");
    // A press while the plate cools only ends the wait. The refresh below redraws the text, and a
    // second press then sends PRINTER_CLEANED.
    pressButton("PRINT REMOVED");
    EXPECT_EQ(printer.procedures().answers(), Calls{}) << "the first press sends nothing";
    EXPECT_FALSE(clean->isCooling());
    refresh();
    EXPECT_EQ(clean->getInfoText().toUtf8(),
              "Print finished.\nCarefully remove the print from the build plate.");
    knob.press();
    EXPECT_EQ(printer.procedures().answers(), Calls{"messageProcedure('PRINT', 'PRINTER_CLEANED')"});
}

TEST_F(AfterPrintingScreensTest, TheCleanUpScreenTellsTheResultAndFailedWinsOverAborted)
{
    PrintingDoneWaitForCleanScreen* clean = menu->getWaitForCleanScreen();
    printer.procedures().next("PRINT", "WAIT_FOR_CLEANUP");
    // A result of 'Failed' wins over aborted=1. A non-string result or missing keys fall back to
    // "Print finished."
    struct Case
    {
        char const* metadata;
        char const* firstLine;
    } const cases[] = {
        {"{'aborted': dbus.Int32(0), 'result': 'Finished'}", "Print finished."},
        {"{'aborted': dbus.Int32(1), 'result': 'Aborted'}", "Print aborted."},
        {"{'aborted': dbus.Int32(1), 'result': 'Failed'}", "Print failed."},
        {"{'result': dbus.Int32(3)}", "Print finished."},
        {"{}", "Print finished."},
    };
    for (auto const& c : cases) {
        printer.procedures().setMetaData("PRINT", c.metadata);
        refresh();
        std::string const text = clean->getInfoText().toUtf8();
        // Only the first line, up to the first newline, is compared.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine) << c.metadata;
    }
}

TEST_F(AfterPrintingScreensTest, TheReprintQuestionFollowsItsProcedureAndSendsTheAnswer)
{
    ReprintAfterAbortScreen* question = menu->getReprintAfterAbortScreen();
    struct Case
    {
        char const* answer;
        Calls sent;
    } const cases[] = {
        {"NO", {"messageProcedure('REPRINT_AFTER_ABORT', 'ABORT')"}},
        {"YES", {"messageProcedure('REPRINT_AFTER_ABORT', 'REPRINT')"}},
    };
    // Each round enters OFFER_REPRINT and starts the reprint procedure again, because the previous
    // round finished it. Calls are cleared after the question shows, so only the answer is
    // counted.
    for (auto const& c : cases) {
        printer.procedures().next("PRINT", "OFFER_REPRINT");
        printer.procedures().start(ReprintAfterAbortScreen::PROCEDURE_KEY, "WAIT_FOR_ANSWER");
        ASSERT_EQ(activeScreen(), question);
        EXPECT_EQ(ScreenProbe::labels(question).front(), "Print aborted!\nWould you like to retry?");
        printer.procedures().clearCalls();
        pressButton(c.answer);
        EXPECT_EQ(printer.procedures().answers(), c.sent) << c.answer;
        // The question hides on the press itself; finishing the procedure then brings the printing
        // menu back.
        EXPECT_FALSE(question->isVisible());
        printer.procedures().finish(ReprintAfterAbortScreen::PROCEDURE_KEY);
        EXPECT_EQ(activeScreen(), menu);
    }
    // Ended elsewhere (the web side answered): the question goes away.
    printer.procedures().start(ReprintAfterAbortScreen::PROCEDURE_KEY, "WAIT_FOR_ANSWER");
    ASSERT_TRUE(question->isVisible());
    printer.procedures().finish(ReprintAfterAbortScreen::PROCEDURE_KEY);
    EXPECT_FALSE(question->isVisible());
}

} // namespace
