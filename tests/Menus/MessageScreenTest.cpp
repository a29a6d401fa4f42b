/*
 * Checks the fault screen against printer and system services whose getError answer, developer
 * flag and procedure methods each test sets. createScreen builds the screen, registers a callback
 * for the finish of a marker procedure, and clears the recorded calls. deliver then emits a signal
 * followed by the marker's finish and waits for the callback; because delivery keeps order, the
 * signal has been handled by then. The tests cover, for each fault, the message, buttons, focus
 * and layout, and the calls each button sends in each printer context. They also cover repeated
 * and hiding faults, a fault present at start-up, developer-mode text, scrolling of long text, the
 * reboot notice and running without services.
 */
#include "Menus/MessageScreen.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Support/GoldenFrame.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

// Start of the support page that several fault texts point to.
constexpr char const* SITE = "support.tavir.example/faults";

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// A printer and a system service that report faults, reboots and developer
// mode as the test sets them, and the fault screen under the window's root.
class MessageScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        services.addProperties(DBusPrinter::PATH, "{'state': 'idle', 'job_state': 'none'}");
        // getError answers whatever current_fault holds when it is called, so changing it before
        // createScreen sets the fault seen at start-up.
        services.addMethod(DBusPrinter::PATH, "getError", "", "iisa{sv}", "ret = self.current_fault");
        // Level 255 with code 0 is the no-fault report, so the screen starts hidden.
        setCurrentFault("dbus.Int32(255), dbus.Int32(0), '', {}");
        services.addMethod(DBusPrinter::PATH, "clearError", "uu", "");
        services.addMethodReturning(DBusPrinter::PATH, "messageProcedure", "ss", "b", "True");
        services.addMethodReturning(DBusPrinter::PATH, "startProcedure", "sa{sv}", "b", "True");
        services.addMethod(DBusPrinter::PATH, "ignoreNewFirmwareVersion", "", "");
        services.addMethod(DBusSystem::PATH, "isDeveloperModeActive", "", "b", "ret = self.developer");
        // Developer mode is off unless a test turns it on before building the screen.
        services.run(system() + ".developer = False");
        services.addMethod(DBusSystem::PATH, "startUpdate", "s", "");
    }

    // Python expressions naming the service objects, so that run() can set the attributes their
    // methods read.
    static std::string printer() { return "objects[" + MockService::quote(DBusPrinter::PATH) + "]"; }
    static std::string system() { return "objects[" + MockService::quote(DBusSystem::PATH) + "]"; }

    // The fault that getError answers, as Python arguments.
    void setCurrentFault(std::string const& arguments)
    {
        services.run(printer() + ".current_fault = (" + arguments + ")");
    }

    // Builds the screen. Signals reach the program in the order they were
    // sent, so a test waits for a signal by sending a marker after it: the
    // end of a procedure that nothing runs.
    MessageScreen* createScreen()
    {
        screen = new MessageScreen(window()->getInitialScreen());
        // Nothing runs the marker procedure, so its finish only comes from deliver.
        DBusPrinter::getInstance()->attachFinishedProcedure(MARKER, [this] { ++markers; });
        PrivateBus::sync();
        // Frames run and calls are cleared so that calls made while starting up do not count in a
        // test's expected calls.
        runFrames();
        services.clearCalls();
        return screen;
    }

    // Sends a signal and waits until the program has handled it.
    void deliver(std::string const& path, std::string const& member, std::string const& signature,
                 std::string const& arguments)
    {
        // Each deliver counts from the current total, so it waits for its own marker and not an
        // earlier one.
        int const before = markers;
        services.emitSignal(path, member, signature, arguments);
        services.emitSignal(DBusPrinter::PATH, "onProcedureFinished", "s", std::string("['") + MARKER + "']");
        // If delivery ends before the marker is handled, the assertion fails with the signal's
        // name and arguments.
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return markers > before; })) << member << arguments;
        // Frames run after handling so that layout and focus changes are in place when the test
        // checks them.
        runFrames();
    }

    // Sends a fault (Python arguments of "onError").
    void raise(std::string const& arguments)
    {
        deliver(DBusPrinter::PATH, "onError", "iisa{sv}", "[" + arguments + "]");
    }

    void raise(int level, int code, std::string const& text = "", std::string const& parameters = "{}")
    {
        // Level and code are sent as dbus.Int32 values, the text is quoted, and the parameters go
        // in as written.
        raise("dbus.Int32(" + std::to_string(level) + "), dbus.Int32(" + std::to_string(code) + "), " +
              MockService::quote(text) + ", " + parameters);
    }

    GuiLabel* label() const
    {
        // Returns the first label among the screen's widgets; the tests rely on the screen having
        // a single label.
        for (auto const& widget : screen->getWidgets()) {
            if (auto* found = dynamic_cast<GuiLabel*>(widget.get())) {
                return found;
            }
        }
        return nullptr;
    }

    GuiButton* button(std::string const& text) const
    {
        for (auto const& widget : screen->getWidgets()) {
            auto* found = dynamic_cast<GuiButton*>(widget.get());
            if (found != nullptr && found->getText().toUtf8() == text) {
                return found;
            }
        }
        return nullptr;
    }

    // The visible buttons' texts, in the order the knob visits them.
    std::vector<std::string> visibleButtons() const
    {
        std::vector<std::string> texts;
        for (auto const& widget : screen->getWidgets()) {
            auto* found = dynamic_cast<GuiButton*>(widget.get());
            if (found != nullptr && found->isVisible()) {
                texts.push_back(found->getText().toUtf8());
            }
        }
        return texts;
    }

    // The focused button's text, "label" or "none".
    std::string focused() const
    {
        GuiWidget* widget = screen->getFocusedWidget();
        if (widget == nullptr) {
            return "none";
        }
        // The label is checked first because it is not a button.
        if (widget == label()) {
            return "label";
        }
        auto* found = dynamic_cast<GuiButton*>(widget);
        return found != nullptr ? found->getText().toUtf8() : "other";
    }

    bool separatorVisible() const
    {
        for (auto const& widget : screen->getWidgets()) {
            if (dynamic_cast<GuiBottomSeparator*>(widget.get()) != nullptr) {
                // Only the first separator among the widgets counts.
                return widget->isVisible();
            }
        }
        return false;
    }

    PrivateBus bus;
    MockService services{std::vector<std::string>{DBusPrinter::SERVICE, DBusSystem::SERVICE}};
    static constexpr char const* MARKER = "TEST_MARKER";
    MessageScreen* screen = nullptr;
    // Raised by the marker callback; deliver waits for it to pass its earlier value.
    int markers = 0;
};

TEST_F(MessageScreenTest, EachFaultShowsItsMessageAndButtons)
{
    // In this table, levels 1 to 3 show no buttons and levels 4 to 7 at least one. The text
    // depends on the code and parameters, and for code 0 and the firmware code also on the level.
    struct Case
    {
        char const* name;
        int level;
        int code;
        char const* text;
        char const* parameters;
        std::string message;
        std::vector<std::string> buttons;
        char const* focused;
    } const cases[] = {
        {"a report without buttons",
         2,
         40,
         "",
         "{}",
         "The build plate is taking too long to warm up.",
         {},
         "none"},
        {"the highest level without buttons",
         3,
         14,
         "",
         "{}",
         "Material has ran out. Please load a new material to continue this print.",
         {},
         "none"},
        {"the lowest level with a button",
         4,
         14,
         "",
         "{}",
         "Material has ran out. Please load a new material to continue this print.",
         {"CONTINUE"},
         "CONTINUE"},
        {"a support page",
         7,
         3,
         "",
         "{}",
         std::string("Max temp. error on the build plate. Go to ") + SITE + "/ER14.",
         {"CONTINUE"},
         "label"},
        {"the slot number",
         4,
         1,
         "",
         "{'display_hotend_nr': dbus.Int32(2)}",
         std::string("Max temp. error on the Hotcart in print head slot 2. Go to ") + SITE + "/ER12.",
         {"CONTINUE"},
         "label"},
        {"a line number",
         4,
         28,
         "",
         "{'file_line_nr': dbus.Int32(120)}",
         "An error occurred while processing this print job. Line nr = 120.",
         {"CONTINUE"},
         "CONTINUE"},
        {"a missing placeholder is left out",
         4,
         41,
         "",
         "{}",
         "Hotcart in head slot  is taking too long to warm up.",
         {"CONTINUE"},
         "CONTINUE"},
        {"a parameter of an odd kind",
         5,
         41,
         "",
         "{'display_hotend_nr': ['1', '2']}",
         "Hotcart in head slot [none] is taking too long to warm up.",
         {"CONTINUE"},
         "CONTINUE"},
        {"a double parameter",
         7,
         41,
         "",
         "{'display_hotend_nr': 1.0}",
         "Hotcart in head slot 1.00 is taking too long to warm up.",
         {"CONTINUE"},
         "CONTINUE"},
        {"an uncalibrated set",
         4,
         39,
         "",
         "{}",
         "Set of Hotcarts is not calibrated. Improve quality by running XY Calibrate.",
         {"IGNORE", "CALIBRATE"},
         "CALIBRATE"},
        {"new firmware",
         6,
         42,
         "",
         "{'new_version': '5.2.0', 'current_version': '5.1.3'}",
         "New firmware is available: 5.2.0\nCurrent: 5.1.3",
         {"IGNORE", "INSTALL"},
         "IGNORE"},
        {"new firmware at another level",
         4,
         42,
         "",
         "{'new_version': '5.2.0', 'current_version': '5.1.3'}",
         "New firmware is available: 5.2.0\nCurrent: 5.1.3",
         {"CONTINUE"},
         "CONTINUE"},
        {"code 0 from level 5: the service's text alone",
         5,
         0,
         "Stepper driver X",
         "{}",
         "Stepper driver X",
         {"CONTINUE"},
         "CONTINUE"},
        {"code 0 below level 5: the general text and the service's",
         4,
         0,
         "Stepper driver X",
         "{}",
         std::string("An unspecified error has occurred. Restart the printer or go to ") + SITE +
             "/ER11., internal message follows: Stepper driver X",
         {"CONTINUE"},
         "label"},
        {"a code after the last",
         4,
         46,
         "queue overflow",
         "{}",
         "An unspecified (internal) error has occurred. Internal message follows: queue overflow",
         {"CONTINUE"},
         "label"},
        {"a negative code",
         1,
         -1,
         "queue overflow",
         "{}",
         "An unspecified (internal) error has occurred. Internal message follows: queue overflow",
         {},
         "none"},
    };
    // One screen takes every case in turn. Each case's level or code differs from the case before,
    // so each fault is shown afresh.
    createScreen();
    for (auto const& c : cases) {
        raise(c.level, c.code, c.text, c.parameters);
        EXPECT_TRUE(screen->isVisible()) << c.name;
        EXPECT_EQ(label()->getText().toUtf8(), c.message) << c.name;
        EXPECT_EQ(visibleButtons(), c.buttons) << c.name;
        EXPECT_EQ(focused(), c.focused) << c.name;
        // Buttons bring in the bottom separator and shrink the label's height from 57 to 43.
        EXPECT_EQ(separatorVisible(), !c.buttons.empty()) << c.name;
        EXPECT_EQ(label()->getHeight(), c.buttons.empty() ? 57 : 43) << c.name;
        EXPECT_EQ(screen->getErrorLevel(), c.level) << c.name;
        EXPECT_EQ(screen->getErrorCode(), c.code) << c.name;
        EXPECT_EQ(window()->getActiveScreen(), screen) << c.name;
    }
}

struct AnswerCase
{
    char const* name;
    // Level and code as Python arguments, such as "4, 14"; the test adds an empty text and no
    // parameters.
    char const* fault;
    // Procedures running (key, current step) and the job's state.
    std::vector<std::pair<std::string, std::string>> procedures;
    char const* jobState;
    std::vector<std::string> buttons;
    char const* focused;
    // Turned before the press.
    int turn;
    std::vector<std::string> printerCalls;
    std::vector<std::string> systemCalls;
    // Whether the screen is still shown right after the press.
    bool staysVisible;
};

TEST_F(MessageScreenTest, TheButtonsSendTheAnswer)
{
    // Procedure and job state decide the buttons. At its CHECK step, a pre-print setup offers
    // ABORT and IGNORE, and a material change during a paused job offers IGNORE and RETURN. In any
    // other state the fault's own buttons show. A turn of -8 or 8 reaches the first or last
    // button, and a turn of 30 on a lone button keeps it.
    AnswerCase const cases[] = {
        {"continue",
         "4, 14",
         {},
         "none",
         {"CONTINUE"},
         "CONTINUE",
         0,
         {"clearError(uint32 4, uint32 14)"},
         {},
         true},
        {"calibrate",
         "4, 39",
         {},
         "none",
         {"IGNORE", "CALIBRATE"},
         "CALIBRATE",
         0,
         {"clearError(uint32 4, uint32 39)", "startProcedure('CALIBRATE_XY_AXIS_WIZARD', @a{sv} {})"},
         {},
         false},
        {"ignore the calibration",
         "4, 39",
         {},
         "none",
         {"IGNORE", "CALIBRATE"},
         "CALIBRATE",
         -8,
         {"clearError(uint32 4, uint32 39)"},
         {},
         true},
        {"ignore new firmware",
         "6, 42",
         {},
         "none",
         {"IGNORE", "INSTALL"},
         "IGNORE",
         0,
         {"clearError(uint32 6, uint32 42)", "ignoreNewFirmwareVersion()"},
         {},
         true},
        {"install new firmware",
         "6, 42",
         {},
         "none",
         {"IGNORE", "INSTALL"},
         "IGNORE",
         8,
         {"clearError(uint32 6, uint32 42)"},
         {"startUpdate('default')"},
         false},
        {"abort at the pre-print check",
         "4, 14",
         {{"PRE_PRINT_SETUP", "CHECK"}},
         "none",
         {"ABORT", "IGNORE"},
         "IGNORE",
         -8,
         {"messageProcedure('PRINT', 'ABORT')"},
         {},
         true},
        {"ignore at the pre-print check",
         "5, 39",
         {{"PRE_PRINT_SETUP", "CHECK"}},
         "none",
         {"ABORT", "IGNORE"},
         "IGNORE",
         0,
         {"clearError(uint32 5, uint32 39)"},
         {},
         true},
        {"pre-print setup at another step",
         "4, 14",
         {{"PRE_PRINT_SETUP", "HEATING"}},
         "none",
         {"CONTINUE"},
         "CONTINUE",
         0,
         {"clearError(uint32 4, uint32 14)"},
         {},
         true},
        {"return to the material change of a paused print",
         "4, 14",
         {{"CHANGE_MATERIAL_WIZARD", "LOAD"}},
         "paused",
         {"IGNORE", "RETURN"},
         "RETURN",
         0,
         {"messageProcedure('CHANGE_MATERIAL_WIZARD', 'RESET_SELECTED')", "clearError(uint32 4, uint32 14)"},
         {},
         false},
        {"ignore during the material change of a paused print",
         "7, 25",
         {{"CHANGE_MATERIAL_WIZARD", "LOAD"}},
         "paused",
         {"IGNORE", "RETURN"},
         "RETURN",
         -8,
         {"clearError(uint32 7, uint32 25)"},
         {},
         true},
        {"a material change while printing",
         "4, 14",
         {{"CHANGE_MATERIAL_WIZARD", "LOAD"}},
         "printing",
         {"CONTINUE"},
         "CONTINUE",
         0,
         {"clearError(uint32 4, uint32 14)"},
         {},
         true},
        {"continue holds the focus",
         "4, 14",
         {},
         "none",
         {"CONTINUE"},
         "CONTINUE",
         30,
         {"clearError(uint32 4, uint32 14)"},
         {},
         true},
    };
    createScreen();
    for (auto const& c : cases) {
        // Both procedures are reported finished first, so no context from the previous case
        // carries over.
        for (char const* key : {"PRE_PRINT_SETUP", "CHANGE_MATERIAL_WIZARD"}) {
            deliver(DBusPrinter::PATH, "onProcedureFinished", "s", std::string("['") + key + "']");
        }
        for (auto const& [key, step] : c.procedures) {
            deliver(DBusPrinter::PATH, "onProcedureStart", "ss",
                    "[" + MockService::quote(key) + ", " + MockService::quote(step) + "]");
        }
        deliver(DBusPrinter::PATH, "propertyChanged", "sv",
                std::string("['job_state', ") + MockService::quote(c.jobState) + "]");
        // A no-fault report comes first. A fault with the same level and code as the one showing
        // is ignored, and the focus would otherwise stay where the last case left it.
        raise("dbus.Int32(255), dbus.Int32(0), '', {}");
        raise(std::string(c.fault) + ", '', {}");
        EXPECT_EQ(visibleButtons(), c.buttons) << c.name;
        EXPECT_EQ(focused(), c.focused) << c.name;

        services.clearCalls();
        // The turn's frames run before the press, so the press acts on the new focus.
        window()->handleRotate(c.turn);
        runFrames();
        window()->handlePress();
        EXPECT_EQ(services.calls(DBusPrinter::PATH), c.printerCalls) << c.name;
        EXPECT_EQ(services.calls(DBusSystem::PATH), c.systemCalls) << c.name;
        EXPECT_EQ(screen->isVisible(), c.staysVisible) << c.name;
    }
}

TEST_F(MessageScreenTest, TheSameFaultAgainChangesNothingUntilItWasCleared)
{
    createScreen();
    raise(4, 39, "first");
    window()->handleRotate(-8);
    runFrames();
    ASSERT_EQ(focused(), "IGNORE");
    UnicodeString const text = label()->getText();

    // Another text and other parameters do not count: same level, same code.
    raise(4, 39, "second", "{'display_hotend_nr': dbus.Int32(2)}");
    EXPECT_EQ(focused(), "IGNORE");
    EXPECT_EQ(label()->getText(), text);

    // Another level is another fault.
    raise(5, 39, "third");
    EXPECT_EQ(focused(), "CALIBRATE");
    window()->handleRotate(-8);
    runFrames();

    // A no-fault report hides the screen and records level 255, so the same 5, 39 afterwards
    // counts as a new fault.
    raise(255, 0);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->getErrorLevel(), 255);
    raise(5, 39, "third");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(focused(), "CALIBRATE") << "shown afresh";
}

TEST_F(MessageScreenTest, NoFaultAndLevelsBeyondSevenHideTheScreen)
{
    createScreen();
    // Levels above 7 or below 0 count as no fault, and an unsigned 255 with code 0 is read as the
    // no-fault report.
    struct Case
    {
        char const* name;
        char const* fault;
    } const cases[] = {
        {"no fault", "dbus.Int32(255), dbus.Int32(0), '', {}"},
        {"a level above 7", "dbus.Int32(8), dbus.Int32(14), 'x', {}"},
        {"a negative level", "dbus.Int32(-3), dbus.Int32(14), 'x', {}"},
        {"unsigned numbers", "dbus.UInt32(255), dbus.UInt32(0), '', {}"},
    };
    for (auto const& c : cases) {
        // A visible fault comes first so each case shows the screen being hidden.
        raise(4, 14);
        ASSERT_TRUE(screen->isVisible()) << c.name;
        raise(c.fault);
        EXPECT_FALSE(screen->isVisible()) << c.name;
        EXPECT_NE(window()->getActiveScreen(), screen) << c.name;
    }
}

TEST_F(MessageScreenTest, AFaultPresentAtStartUpIsShownAtOnce)
{
    // Set before the screen exists, so the getError it asks at start-up already returns this
    // fault.
    setCurrentFault("dbus.Int32(4), dbus.Int32(11), '', {'display_hotend_nr': dbus.Int32(1)}");
    createScreen();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), screen);
    EXPECT_EQ(label()->getText().toUtf8(), "Missing Hotcart in print head slot 1. Please insert a Hotcart.");
    EXPECT_EQ(focused(), "CONTINUE");
}

TEST_F(MessageScreenTest, DeveloperModeAddsTheServicesText)
{
    // In developer mode, known codes get "-devMode-" and the service's text added on new lines.
    // Code 0 below level 5 and codes past the last already carry that text, and code 0 at level 5
    // or higher shows it alone.
    services.run(system() + ".developer = True");
    createScreen();
    struct Case
    {
        int level;
        int code;
        std::string message;
    } const cases[] = {
        {4, 14,
         "Material has ran out. Please load a new material to continue this print.\n-devMode-\n"
         "internal message follows:\nspool sensor 1"},
        {2, 40,
         "The build plate is taking too long to warm up.\n-devMode-\ninternal message follows:\n"
         "spool sensor 1"},
        {4, 0,
         std::string("An unspecified error has occurred. Restart the printer or go to ") + SITE +
             "/ER11., internal message follows: spool sensor 1"},
        {6, 0, "spool sensor 1"},
        {4, 46, "An unspecified (internal) error has occurred. Internal message follows: spool sensor 1"},
    };
    for (auto const& c : cases) {
        raise(c.level, c.code, "spool sensor 1");
        EXPECT_EQ(label()->getText().toUtf8(), c.message) << c.code;
    }
}

TEST_F(MessageScreenTest, ATextTooTallForTheLabelIsScrolledBeforeTheButtons)
{
    createScreen();
    // Two hundred numbered phrases, far taller than the label can show.
    std::string longText;
    for (int i = 0; i < 200; ++i) {
        longText += "frame " + std::to_string(i) + " lost; ";
    }
    struct Case
    {
        char const* name;
        int level;
        bool button;
    } const cases[] = {{"with a button", 4, true}, {"without buttons", 1, false}};
    for (auto const& c : cases) {
        raise(c.level, -1, longText);
        int const rows = label()->getFocusSize();
        ASSERT_GT(rows, 1000) << c.name;
        EXPECT_EQ(focused(), "label") << c.name;
        // The focus value counts scroll rows from 0 while the label holds the focus.
        EXPECT_EQ(screen->getFocusValue(), 0) << c.name;
        auto const top = GoldenFrame::currentFrame();

        window()->handleRotate(-3);
        runFrames();
        EXPECT_EQ(screen->getFocusValue(), 0) << c.name << ": no wrap back to a button";
        window()->handleRotate(50);
        runFrames();
        EXPECT_EQ(screen->getFocusValue(), 50) << c.name;
        EXPECT_NE(GoldenFrame::currentFrame(), top) << c.name << ": the text has moved";
        // Turning by the whole height moves on to the button if there is one. Without a button,
        // scrolling stops at the last row, rows - 1.
        window()->handleRotate(rows);
        runFrames();
        EXPECT_EQ(focused(), c.button ? "CONTINUE" : "label") << c.name;
        if (!c.button) {
            EXPECT_EQ(screen->getFocusValue(), rows - 1) << c.name << ": held at the end";
        }
    }
}

TEST_F(MessageScreenTest, ARebootIsAnnouncedWithoutButtons)
{
    createScreen();
    // A long text first, so the label holds the focus and the test can show that the reboot notice
    // drops it.
    raise(4, -1, std::string(400, 'x'));
    ASSERT_EQ(focused(), "label");
    deliver(DBusSystem::PATH, "onReboot", "", "[]");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(label()->getText().toUtf8(), "Rebooting printer");
    EXPECT_EQ(visibleButtons(), std::vector<std::string>{});
    EXPECT_FALSE(separatorVisible());
    EXPECT_EQ(label()->getHeight(), 57);
    EXPECT_EQ(focused(), "none");
    // With nothing focused, turns and presses send no call.
    window()->handleRotate(5);
    window()->handlePress();
    runFrames();
    EXPECT_EQ(services.calls(DBusPrinter::PATH), std::vector<std::string>{}) << "nothing to answer";

    // Only a fault report leaves it.
    raise(255, 0);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(MessageScreenTest, GoldenAFaultWithTwoButtons)
{
    createScreen();
    raise(4, 39);
    // Compares the drawn frame with the stored reference frame of this name.
    EXPECT_GOLDEN_FRAME("fault_not_calibrated");
}

// No services answer here, so the start-up getError call fails. The screen prints the bus error,
// stays hidden and keeps the no-fault level 255.
TEST(MessageScreenWithoutServicesTest, StaysHiddenAndKeepsRunning)
{
    WidgetScreen::prepareFontsAndPictures();
    testing::internal::CaptureStdout();
    auto* screen = new MessageScreen(GuiWindow::getInstance()->getInitialScreen());
    runFrames();
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->getErrorLevel(), 255);
    EXPECT_NE(printed.find("Error on DBus call"), std::string::npos) << printed;
}

} // namespace
