/*
 * Checks that a capacitive-sensor-noise procedure started by the printer puts a diagnostics screen
 * over the main menu. That screen has no buttons and ignores the knob, and the main menu returns
 * when the procedure finishes. The start and finish arrive as signals from the printer double.
 * Each Knob::pass() runs one frame, in which the window switches screens.
 */
#include "Menus/DiagnosticsScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Menus/MainMenu.h"
#include "Support/GoldenFrame.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(DiagnosticsScreenTest, CoversTheMainMenuWhileTheSensorNoiseIsMeasured)
{
    PrivateBus bus;
    PrinterDouble printer;
    WidgetScreen::prepareFontsAndPictures();
    auto* menu = new MainMenu(GuiWindow::getInstance()->getInitialScreen());
    menu->show();
    PrivateBus::sync();
    Knob knob;
    Knob::pass();
    ASSERT_EQ(GuiWindow::getInstance()->getActiveScreen(), menu);

    printer.deliver(DBusPrinter::PATH, "onProcedureStart", "ss",
                    "['GET_CAPACITIVE_SENSOR_NOISE', 'MEASURING']");
    Knob::pass();
    GuiScreen* screen = GuiWindow::getInstance()->getActiveScreen();
    ASSERT_NE(dynamic_cast<DiagnosticsScreen*>(screen), nullptr);
    EXPECT_TRUE(ScreenProbe::buttons(screen).empty()) << "nothing to press";
    // Compares the drawn frame with the stored picture of that name.
    EXPECT_GOLDEN_FRAME("diagnostics_sensor_noise");
    // With nothing to press, the knob press must leave this screen active.
    knob.press();
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), screen);

    printer.deliver(DBusPrinter::PATH, "onProcedureFinished", "s", "['GET_CAPACITIVE_SENSOR_NOISE']");
    Knob::pass();
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), menu);
}

} // namespace
