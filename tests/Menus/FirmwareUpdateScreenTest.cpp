/*
 * Checks that FirmwareUpdateScreen appears only while the procedure named by PROCEDURE_KEY reports
 * WRITING_STEP, stays up until that procedure finishes, and polls its progress metadata at a
 * bounded rate. step() delivers a two-string procedure signal on the printer object and runs
 * frames so the screen has handled it. The test clock decides when the metadata is old enough to
 * fetch again.
 */
#include "Menus/FirmwareUpdateScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Support/GoldenFrame.h"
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

constexpr char const* KEY = FirmwareUpdateScreen::PROCEDURE_KEY;

class FirmwareUpdateScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new FirmwareUpdateScreen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    // Signals default to onProcedureNextStep; passing onProcedureStart covers a procedure that
    // begins already in the given step.
    void step(std::string const& key, std::string const& step, char const* member = "onProcedureNextStep")
    {
        printer.deliver(DBusPrinter::PATH, member, "ss", "['" + key + "', '" + step + "']");
        runFrames();
    }

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    FirmwareUpdateScreen* screen = nullptr;
};

TEST_F(FirmwareUpdateScreenTest, OnlyTheWritingStepShowsItAndTheEndOfStartUpHidesIt)
{
    step(KEY, "INITIALIZE_MOTION_CONTROLLER", "onProcedureStart");
    EXPECT_FALSE(screen->isVisible()) << "another step changes nothing";
    step("PRINT", FirmwareUpdateScreen::WRITING_STEP);
    EXPECT_FALSE(screen->isVisible()) << "the step of another procedure";
    step(KEY, FirmwareUpdateScreen::WRITING_STEP);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{"Updating motion controller..."});
    step(KEY, "HOMING");
    EXPECT_TRUE(screen->isVisible()) << "a later step leaves it up until the procedure ends";
    // onProcedureFinished carries only the key, and it hides the screen even without running
    // frames.
    printer.deliver(DBusPrinter::PATH, "onProcedureFinished", "s", std::string("['") + KEY + "']");
    EXPECT_FALSE(screen->isVisible());

    // A start-up that is already writing when the display starts.
    step(KEY, FirmwareUpdateScreen::WRITING_STEP, "onProcedureStart");
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(FirmwareUpdateScreenTest, FollowsTheProgressTwiceASecondAtMost)
{
    // Metadata is set before the writing step, so the screen reads 0.5 as soon as it appears.
    printer.set(DBusPrinter::PATH, "metadata", std::string("{'") + KEY + "': {'progress': 0.5}}");
    step(KEY, FirmwareUpdateScreen::WRITING_STEP);
    EXPECT_FLOAT_EQ(screen->getProgress(), 0.5f);
    EXPECT_GOLDEN_FRAME("firmware_update_writing");

    printer.clearCalls();
    printer.set(DBusPrinter::PATH, "metadata", std::string("{'") + KEY + "': {'progress': 0.75}}");
    // Ten frames within METADATA_MAX_AGE_MS make no fetch and keep 0.5. After the clock passes
    // that age, ten frames make exactly one fetch and pick up 0.75.
    runFrames(10);
    EXPECT_TRUE(printer.calls(DBusPrinter::PATH, "getProcedureMetaData").empty()) << "no call per frame";
    clock.advance(FirmwareUpdateScreen::METADATA_MAX_AGE_MS);
    runFrames(10);
    EXPECT_EQ(printer.calls(DBusPrinter::PATH, "getProcedureMetaData").size(), 1u);
    EXPECT_FLOAT_EQ(screen->getProgress(), 0.75f);
}

} // namespace
