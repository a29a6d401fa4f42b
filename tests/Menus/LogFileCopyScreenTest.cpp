/*
 * Tests LogFileCopyScreen with a PrinterDouble that inserts and removes drives, records dumpLogs
 * on the system path and delivers onLogFilesCopied. Showing the screen with a drive present starts
 * one copy to the last drive inserted. With no drive, the insert-drive screen comes up and the
 * copy starts once a drive appears. Success returns to the root and failure shows the error
 * screen. The return button leaves at once, and any answer arriving after that is ignored.
 */
#include "Menus/LogFileCopyScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Menus/Components/InfoScreen.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* SYSTEM = DBusSystem::PATH;

class LogFileCopyScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new LogFileCopyScreen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    void open()
    {
        screen->show();
        Knob::pass();
    }
    void copied(bool success)
    {
        // The result goes out as a one-element Python list, and the pass lets the screen handle
        // it.
        printer.deliver(SYSTEM, "onLogFilesCopied", "b", success ? "[True]" : "[False]");
        Knob::pass();
    }
    // Only dumpLogs calls count as copies, whatever else the screen asks the system service.
    std::vector<std::string> dumps() { return printer.calls(SYSTEM, "dumpLogs"); }
    GuiScreen* active() const { return GuiWindow::getInstance()->getActiveScreen(); }
    GuiScreen* root() const { return GuiWindow::getInstance()->getInitialScreen(); }

    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    LogFileCopyScreen* screen = nullptr;
};

TEST_F(LogFileCopyScreenTest, CopiesToTheLastDriveAndClosesWhenTheCopySucceeds)
{
    printer.insertDrive("usb0");
    printer.insertDrive("usb1");
    open();
    EXPECT_EQ(active(), screen);
    // With usb0 and usb1 inserted, the copy goes to usb1, the later one.
    EXPECT_EQ(dumps(), std::vector<std::string>{"dumpLogs('/media/usb1')"});
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"Storing log files on the USB drive.\nPlease wait..."});
    // Return is focused while copying, so a single press leaves.
    EXPECT_EQ(ScreenProbe::focused(screen), "< RETURN");
    copied(true);
    EXPECT_EQ(active(), root());
}

TEST_F(LogFileCopyScreenTest, WithoutADriveItAsksForOneAndCancelLeaves)
{
    open();
    EXPECT_EQ(active(), screen->getInsertDriveScreen());
    EXPECT_EQ(ScreenProbe::labels(active()), std::vector<std::string>{"Insert a USB drive."});
    // Pressing on the insert-drive screen cancels back to the root without copying.
    knob.press();
    Knob::pass();
    EXPECT_EQ(active(), root());
    EXPECT_TRUE(dumps().empty());

    open();
    // The drive arrives while the insert-drive screen is up, and the copy starts without a new
    // showing.
    printer.insertDrive("usb0");
    Knob::pass();
    EXPECT_EQ(active(), screen);
    EXPECT_EQ(dumps(), std::vector<std::string>{"dumpLogs('/media/usb0')"});
}

TEST_F(LogFileCopyScreenTest, AFailedCopySaysSoAndADriveRemovedMeanwhileIsAskedFor)
{
    printer.insertDrive("usb0");
    open();
    printer.removeDrive("usb0");
    Knob::pass();
    EXPECT_EQ(active(), screen->getInsertDriveScreen());
    printer.insertDrive("usb0");
    Knob::pass();
    EXPECT_EQ(active(), screen);
    // Pulling and reinserting the drive during the copy brings the screen back but makes no second
    // dumpLogs.
    EXPECT_EQ(dumps().size(), 1u) << "one copy per showing";

    copied(false);
    EXPECT_EQ(active(), screen->getErrorScreen());
    EXPECT_EQ(ScreenProbe::labels(active()),
              std::vector<std::string>{"Some error occurred while copying the log files."});
    knob.press();
    Knob::pass();
    EXPECT_EQ(active(), root());
}

TEST_F(LogFileCopyScreenTest, TheReturnButtonLeavesAndALateAnswerShowsNothing)
{
    printer.insertDrive("usb0");
    open();
    knob.press();
    EXPECT_EQ(active(), root());
    // A failure that arrives after leaving must not bring up the error screen.
    copied(false);
    EXPECT_EQ(active(), root());
    EXPECT_FALSE(screen->getErrorScreen()->isVisible());

    open();
    // Two calls in all: one from the first showing and one from this one.
    EXPECT_EQ(dumps().size(), 2u) << "a new showing copies again";
}

} // namespace
