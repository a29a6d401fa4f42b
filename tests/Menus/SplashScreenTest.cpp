/*
 * Checks that the splash screen follows the printer's 'state' property. It is shown from
 * construction when the printer is booting, hidden for every other state in the sequence, and
 * shown again whenever booting comes back.
 */
#include "Menus/SplashScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Support/GoldenFrame.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/WidgetScreen.h"

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetScreen::prepareFontsAndPictures(); }

    void setState(std::string const& state)
    {
        // Sends a propertyChanged signal with signature "sv" carrying the name and the new value,
        // then runs frames so the splash can react.
        printer.deliver(DBusPrinter::PATH, "propertyChanged", "sv", "['state', '" + state + "']");
        runFrames();
    }

    PrivateBus bus;
    PrinterDouble printer;
};

TEST_F(SplashScreenTest, ABootingPrinterShowsTheSplashAtOnceAndAnyOtherStateHidesIt)
{
    // The state is served before the splash is built, and visibility is checked before any frame
    // runs, so the splash must read the state while it is being constructed.
    printer.set(DBusPrinter::PATH, "served_properties['state']", "'booting'");
    auto* splash = new SplashScreen(GuiWindow::getInstance()->getInitialScreen());
    EXPECT_TRUE(splash->isVisible());
    runFrames();
    EXPECT_GOLDEN_FRAME("splash");

    // The empty state is hidden like any state other than 'booting'.
    struct Step
    {
        char const* state;
        bool visible;
    } const steps[] = {
        {"idle", false}, {"booting", true}, {"printing", false}, {"", false}, {"booting", true}};
    for (auto const& step : steps) {
        setState(step.state);
        EXPECT_EQ(splash->isVisible(), step.visible) << step.state;
    }
}

TEST_F(SplashScreenTest, AReadyPrinterShowsNoSplash)
{
    auto* splash = new SplashScreen(GuiWindow::getInstance()->getInitialScreen());
    EXPECT_FALSE(splash->isVisible());
}

} // namespace
