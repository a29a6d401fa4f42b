/*
 * Checks PrinterSettingScreen on the print speed property. It covers how knob steps become
 * property writes on the printer's bus object. It also covers how the shown value follows writes
 * the printer has not yet announced, refusals, values set elsewhere and values outside the range,
 * and that nothing is shown or written without a numeric value. The fixture adds a printer that
 * serves the property at 100, and each step sets whether writes are answered or refused. The tests
 * compare the setProperty calls recorded since the last clear, and the value label, after each
 * Knob::pass.
 */
#include "Menus/Components/PrinterSettingScreen.h"

#include "Support/MenuFixture.h"
#include "Support/ScreenProbe.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The print speed's screen, as the tune menu builds it, on a printer that
// runs at 100 %.
class PrinterSettingScreenTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter("{'movement_speed_modifier': 100.0}");
    }

    // The screen is built under root with a title, property and unit. As the steps below show,
    // values clamp to 500 at the top, one knob step changes the value by 1, and the value is shown
    // without decimals.
    static PrinterSettingScreen* speedScreen(std::string const& property = "movement_speed_modifier")
    {
        auto* screen = new PrinterSettingScreen(root(), "Set print speed", property, "%", 0, 5, 500, 1);
        PrivateBus::sync();
        return screen;
    }
    // The value label's text.
    static std::string value(GuiScreen* screen) { return ScreenProbe::labels(screen).at(1); }
    // The property writes since the last clearCalls, as "member(arguments)".
    std::vector<std::string> writes()
    {
        // Keeps only calls that begin with 'setProperty(' (rfind at position 0 works as a prefix
        // test). Reads and all other calls are dropped.
        std::vector<std::string> result;
        for (std::string const& call : callsOn(DBusPrinter::PATH)) {
            if (call.rfind("setProperty(", 0) == 0) {
                result.push_back(call);
            }
        }
        return result;
    }
};

TEST_F(PrinterSettingScreenTest, StepsGoOutOncePerPassAndCountFromWhatThePrinterHasNotReportedYet)
{
    PrinterSettingScreen* screen = speedScreen();
    open(screen);
    EXPECT_EQ(value(screen), "100%");
    // From here on, writes are accepted but not announced. The label shows the value the screen
    // wrote until the printer reports otherwise.
    answerWrites(DBusPrinter::PATH, Writes::UNANNOUNCED);
    auto speed = [](char const* number) {
        return "setProperty('movement_speed_modifier', <" + std::string(number) + ">)";
    };
    // A worked trace of the first steps. Three steps write 103. Two more before any report write
    // 105, counted from the pending 103. Announcing 103 and then 105 leaves the label at 105, and
    // 250 from elsewhere replaces it. A turn of 1000 steps clamps to 500. A value that is never
    // reported falls back after 2000 ms to the printer's 250.
    struct Step
    {
        char const* what;
        std::function<void()> action;
        std::vector<std::string> writes;
        char const* label;
    } const steps[] = {
        {"three up", [this] { knob.turn(3); }, {speed("103.0")}, "103%"},
        {"two more before the report", [this] { knob.turn(2); }, {speed("105.0")}, "105%"},
        {"the first write reported",
         [this] { announce(DBusPrinter::PATH, "movement_speed_modifier", "103.0"); },
         {},
         "105%"},
        {"the last reported",
         [this] { announce(DBusPrinter::PATH, "movement_speed_modifier", "105.0"); },
         {},
         "105%"},
        {"set elsewhere",
         [this] { announce(DBusPrinter::PATH, "movement_speed_modifier", "250.0"); },
         {},
         "250%"},
        {"turned and back within one pass",
         [this] {
             // Plus two and minus two in one pass add up to zero, so nothing is written.
             knob.writeTurn(2);
             knob.writeTurn(-2);
         },
         {},
         "250%"},
        {"past the top: the top", [this] { knob.turn(1000); }, {speed("500.0")}, "500%"},
        {"at the top: nothing more", [this] { knob.turn(1); }, {}, "500%"},
        {"never reported: the printer's value after two seconds", [this] { time.advance(2000); }, {}, "250%"},
        {"refused: not shown as applied",
         [this] {
             // A refused write leaves the label at the printer's 250. The next step counts from
             // 250 again and writes 251, not 246.
             answerWrites(DBusPrinter::PATH, Writes::REFUSED);
             knob.turn(-5);
         },
         {speed("245.0")},
         "250%"},
        {"refused again: counted from the printer's value",
         [this] { knob.turn(1); },
         {speed("251.0")},
         "250%"},
        {"read outside the range: shown as read",
         [this] {
             // 600 lies above the 500 top but is shown as read. The next step clamps it to 500,
             // not 601.
             answerWrites(DBusPrinter::PATH, Writes::UNANNOUNCED);
             announce(DBusPrinter::PATH, "movement_speed_modifier", "600.0");
         },
         {},
         "600%"},
        {"clamped by the first step", [this] { knob.turn(1); }, {speed("500.0")}, "500%"},
        {"gone: no value and nothing written",
         [this] {
             // An empty text removes the value, so the label is empty and the step writes nothing.
             announce(DBusPrinter::PATH, "movement_speed_modifier", "''");
             knob.turn(1);
         },
         {},
         ""},
        {"back", [this] { announce(DBusPrinter::PATH, "movement_speed_modifier", "100.0"); }, {}, "100%"},
        {"down from it", [this] { knob.turn(-95); }, {speed("5.0")}, "5%"},
    };
    for (auto const& step : steps) {
        services.clearCalls();
        step.action();
        // Steps are gathered and written once per pass, so each step's writes are checked after
        // its pass.
        Knob::pass();
        EXPECT_EQ(writes(), step.writes) << step.what;
        EXPECT_EQ(value(screen), step.label) << step.what;
    }
}

TEST_F(PrinterSettingScreenTest, WithoutANumberFromThePrinterNothingIsShownOrWritten)
{
    // None of these cases gives a number: a property the printer lacks, a text, and NaN.
    struct Case
    {
        char const* what;
        char const* property;
        char const* served; // Python value, or null when the printer does not serve it
    } const cases[] = {
        {"not served", "movement_speed_modifier_of_another_printer", nullptr},
        {"a text", "movement_speed_modifier", "'fast'"},
        {"not a number", "movement_speed_modifier", "float('nan')"},
    };
    for (auto const& c : cases) {
        // Only served values are announced, so the first case's property never appears on the bus.
        if (c.served != nullptr) {
            announce(DBusPrinter::PATH, c.property, c.served);
        }
        PrinterSettingScreen* screen = speedScreen(c.property);
        open(screen);
        services.clearCalls();
        // Steps in both directions and a larger one, none of which may produce a write or a value.
        for (int steps : {1, -1, 10}) {
            knob.turn(steps);
        }
        EXPECT_EQ(value(screen), "") << c.what;
        EXPECT_FALSE(screen->hasValue()) << c.what;
        EXPECT_EQ(writes(), std::vector<std::string>{}) << c.what;
        close(screen);
    }
}

TEST_F(PrinterSettingScreenTest, AValueAtRestAsksNothing)
{
    PrinterSettingScreen* screen = speedScreen();
    open(screen);
    services.clearCalls();
    // Five seconds of passes with no turns. calls() checks every recorded call, so not even reads
    // may go out.
    for (int i = 0; i < 5; ++i) {
        time.advance(1000);
        Knob::pass(10);
    }
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_EQ(ScreenProbe::labels(screen),
              (std::vector<std::string>{"Set print speed", "100%", "Rotate to adjust", "CLICK TO RETURN"}));
}

} // namespace
