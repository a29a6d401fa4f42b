/*
 * Checks the screen that shows a message from the display-message service. The screen appears on
 * onDisplayMessageFromUser, and a knob press only asks the service to dismiss it. It hides only
 * when onClearMessageFromUser arrives. The fixture delivers both signals through a printer double
 * and runs a knob pass after each, so the screen has handled the signal before the test looks.
 * Further cases check that text and caption are shown literally, that control characters become
 * blanks, that long text and captions are cut with "...", that an empty caption falls back to
 * CONTINUE, and that a new message takes the focus anew.
 */
#include "Menus/MessageFromApiScreen.h"

#include "DBus/DBusDisplayMessage.h"
#include "Gui/GuiWindow.h"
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

constexpr char const* MESSAGES = DBusDisplayMessage::PATH;

class MessageFromApiScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        screen = new MessageFromApiScreen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
    }

    // A message with its text and caption as Python expressions.
    void send(std::string const& text, std::string const& caption)
    {
        // The arguments form a Python list literal, so text and caption must already be quoted
        // expressions.
        printer.deliver(MESSAGES, "onDisplayMessageFromUser", "ss", "[" + text + ", " + caption + "]");
        Knob::pass();
    }
    void clear()
    {
        printer.deliver(MESSAGES, "onClearMessageFromUser", "", "[]");
        Knob::pass();
    }

    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
    MessageFromApiScreen* screen = nullptr;
};

TEST_F(MessageFromApiScreenTest, APressDismissesAndOnlyTheServiceClearsTheMessage)
{
    // A clear with no message showing must leave the screen hidden.
    clear();
    EXPECT_FALSE(screen->isVisible()) << "a clear without a message";

    send("'The print is ready. Please collect it.'", "'GOT IT'");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"The print is ready. Please collect it."});
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"GOT IT"});
    // A short message leaves the focus on the button, so one press answers it.
    EXPECT_EQ(ScreenProbe::focused(screen), "GOT IT");
    EXPECT_GOLDEN_FRAME("web_message");

    printer.clearCalls();
    knob.press();
    // The press sends only dismissMessage, and the screen waits for the service's clear.
    EXPECT_EQ(printer.calls(MESSAGES), std::vector<std::string>{"dismissMessage()"});
    EXPECT_TRUE(screen->isVisible()) << "until the service clears it";
    clear();
    EXPECT_FALSE(screen->isVisible());

    // Cleared from the web side without a press.
    send("'Hello'", "'OK'");
    // A clear with no press hides the message as well.
    clear();
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(MessageFromApiScreenTest, NetworkTextIsShownAsTextWhateverItHolds)
{
    // Text is kept to 277 characters and captions to 17, each followed by "..."; newlines past the
    // seventh become blanks within the same 277. A caption that is empty or only blanks falls back
    // to CONTINUE.
    struct Case
    {
        char const* name;
        std::string text;
        std::string caption;
        std::string shown;
        std::string button;
    } const cases[] = {
        {"placeholders and page breaks", "'{user} #pb# {0} \\\\{x}'", "'{caption}'", "{user} #pb# {0} \\{x}",
         "{caption}"},
        {"an empty message and caption", "''", "''", "", "CONTINUE"},
        {"a caption of blanks and line breaks", "'Hi'", "' \\n\\t '", "Hi", "CONTINUE"},
        {"controls", "'a\\tb\\x1bc'", "'O\\nK'", "a b c", "O K"},
        {"a long caption", "'Hi'", "'Y' * 100", "Hi", std::string(17, 'Y') + "..."},
        {"far too long", "'z' * 10000", "'OK'", std::string(277, 'z') + "...", "OK"},
        {"line breaks only", "'\\n' * 10000", "'OK'", std::string(7, '\n') + std::string(270, ' ') + "...",
         "OK"},
    };
    for (auto const& c : cases) {
        send(c.text, c.caption);
        EXPECT_TRUE(screen->isVisible()) << c.name;
        EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{c.shown}) << c.name;
        EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{c.button}) << c.name;
    }
}

TEST_F(MessageFromApiScreenTest, AMessageThatReplacesALongOneGetsTheFocusAnew)
{
    // Sixty words do not fit, so the label takes the focus for scrolling first.
    send("'word ' * 60", "'OK'");
    EXPECT_EQ(ScreenProbe::focused(screen), "label") << "the knob scrolls a long message first";
    knob.turn(5);
    send("'Short'", "'OK'");
    // After scrolling the long message, a short one must put the focus back on its button so one
    // press dismisses it.
    EXPECT_EQ(ScreenProbe::focused(screen), "OK");
    printer.clearCalls();
    knob.press();
    EXPECT_EQ(printer.calls(MESSAGES), std::vector<std::string>{"dismissMessage()"});
}

} // namespace
