/*
 * Drives HttpApiAuthorizationScreen by delivering onNewAuthorizationRequest signals from a
 * PrinterDouble on a private bus and answering them with a simulated knob. Each test checks three
 * things: the question in the screen's first label, which button has focus, and which allow or
 * deny calls reach the auth path. The fixture builds the screen under the window's initial screen
 * and syncs the bus before any test delivers a signal. Each new request resets the focus, and a
 * press with nothing focused answers nothing.
 */
#include "Menus/HttpApiAuthorizationScreen.h"

#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Menus/MessageScreen.h"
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

// Both the delivered signals and the recorded answers are keyed by this path.
constexpr char const* AUTH = DBusInterfaceHttpAuth::PATH;

class HttpApiAuthorizationScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new HttpApiAuthorizationScreen(GuiWindow::getInstance()->getInitialScreen());
        // Syncs once the screen exists, so the first delivered signal finds it.
        PrivateBus::sync();
    }

    // A request with its three texts as Python expressions.
    void request(std::string const& application, std::string const& user, std::string const& identifier)
    {
        // The texts are joined into a Python list, so each must already be a quoted expression:
        // request("'A'", "'u'", "'r1'") delivers "['A', 'u', 'r1']" as signature "sss". Knob::pass
        // then lets the screen handle the signal.
        printer.deliver(AUTH, "onNewAuthorizationRequest", "sss",
                        "[" + application + ", " + user + ", " + identifier + "]");
        Knob::pass();
    }

    // at(0) throws when the screen shows no label, so a missing question fails the test instead of
    // reading past the end.
    std::string question() const { return ScreenProbe::labels(screen).at(0); }

    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    HttpApiAuthorizationScreen* screen = nullptr;
};

TEST_F(HttpApiAuthorizationScreenTest, AStrayPressAnswersNothingAndTheKnobChoosesAllowOrDeny)
{
    request("'Cura'", "'alice'", "'r1'");
    EXPECT_TRUE(screen->isVisible());
    // The user comes first and the application second, joined by " - " and quoted on a line of
    // their own.
    EXPECT_EQ(question(), "Give user\n\"alice - Cura\"\naccess?");
    EXPECT_EQ(ScreenProbe::focused(screen), "none");
    EXPECT_GOLDEN_FRAME("access_request");
    // Cleared so that only calls caused by the stray press are counted.
    printer.clearCalls();
    knob.press();
    EXPECT_TRUE(printer.calls(AUTH).empty());
    EXPECT_TRUE(screen->isVisible());

    knob.turn(1);
    EXPECT_EQ(ScreenProbe::focused(screen), "ALLOW");
    knob.press();
    // The answer carries the request's identifier, and answering hides the screen and empties its
    // stored request.
    EXPECT_EQ(printer.calls(AUTH), std::vector<std::string>{"allowAuthorizationRequest('r1')"});
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->getRequest(), "");

    printer.clearCalls();
    request("'Cura'", "'bob'", "'r2'");
    EXPECT_EQ(ScreenProbe::focused(screen), "none") << "a new question starts without focus";
    knob.turn(-1);
    EXPECT_EQ(ScreenProbe::focused(screen), "DENY");
    knob.press();
    EXPECT_EQ(printer.calls(AUTH), std::vector<std::string>{"denyAuthorizationRequest('r2')"});
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(HttpApiAuthorizationScreenTest, ARequestThatReplacesAnotherRefusesItAndTakesTheFocusAway)
{
    request("'Cura'", "'alice'", "'r1'");
    knob.turn(1);
    ASSERT_EQ(ScreenProbe::focused(screen), "ALLOW");
    printer.clearCalls();

    // A different identifier while r1 is pending replaces it.
    request("'Web'", "'mallory'", "'r2'");
    EXPECT_EQ(printer.calls(AUTH), std::vector<std::string>{"denyAuthorizationRequest('r1')"})
        << "no web client waits for ever";
    EXPECT_EQ(question(), "Give user\n\"mallory - Web\"\naccess?");
    EXPECT_EQ(ScreenProbe::focused(screen), "none");
    printer.clearCalls();
    knob.press();
    EXPECT_TRUE(printer.calls(AUTH).empty()) << "the press meant for the first question";

    // The same request again changes nothing for it.
    request("'Web'", "'mallory'", "'r2'");
    EXPECT_TRUE(printer.calls(AUTH).empty());
    knob.turn(1);
    knob.press();
    EXPECT_EQ(printer.calls(AUTH), std::vector<std::string>{"allowAuthorizationRequest('r2')"});
}

// Appends text the given number of times; zero or a negative count gives an empty string.
std::string repeated(std::string const& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST_F(HttpApiAuthorizationScreenTest, NamesAreShownAsTextWhateverTheyHold)
{
    struct Case
    {
        char const* name;
        std::string application;
        std::string user;
        std::string shown;
    } const cases[] = {
        {"placeholders", "'{user}'", "'{application} #pb# {0}'", "{application} #pb# {0} - {user}"},
        {"empty", "''", "''", " - "},
        {"line breaks and controls", "'a\\nb'", "'\\x1b[1mc\\td\\r'", "[1mc d - a b"},
        {"far too long", "'x' * 10000", "'\\u00e9' * 40",
         repeated("\u00e9", 29) + "... - " + repeated("x", 29) + "..."},
    };
    for (auto const& c : cases) {
        // Each case gets its own identifier, so it counts as a new request that replaces the
        // previous one rather than a repeat.
        request(c.application, c.user, "'r-" + std::string(c.name) + "'");
        EXPECT_EQ(question(), "Give user\n\"" + c.shown + "\"\naccess?") << c.name;
    }
}

TEST_F(HttpApiAuthorizationScreenTest, ARequestCoversAFaultThatStaysForAfterTheAnswer)
{
    // A MessageScreen is built first so it can take the error signal and become the active screen.
    auto* faults = new MessageScreen(GuiWindow::getInstance()->getInitialScreen());
    printer.deliver(DBusPrinter::PATH, "onError", "iisa{sv}", "[dbus.Int32(4), dbus.Int32(14), '', {}]");
    Knob::pass();
    ASSERT_EQ(GuiWindow::getInstance()->getActiveScreen(), faults);

    request("'Cura'", "'alice'", "'r1'");
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), screen);
    knob.turn(-1);
    knob.press();
    // Denying returns to the fault screen that was covered, not to the initial screen.
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), faults);
    EXPECT_EQ(printer.calls(DBusPrinter::PATH, "clearError").size(), 0u) << "the fault was not answered";
}

} // namespace
