/*
 * Checks what four diagnostics test screens share, then how each screen shows the metadata its
 * procedure reports. The fixture creates screens and feeds them procedure start and finish signals
 * from the printer double. It sets new metadata and advances the test clock, so the next frame
 * reads it. Each case holds a factory and the expected end: CLOSE screens hide when their
 * procedure finishes, while KEEP_RESULTS screens stay with a return button. While the procedure
 * runs, the button sends ABORT. It closes the screen when no procedure runs or the procedure
 * refuses the message.
 */
#include "Menus/DiagnosticsTestScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/GuiWindow.h"
#include "Menus/ExtrusionTestScreen.h"
#include "Menus/HeaterPT100TestScreen.h"
#include "Menus/LimitSwitchesScreen.h"
#include "Menus/MotionXySkipsTestScreen.h"
#include "Support/Knob.h"
#include "Support/PrinterDouble.h"
#include "Support/PrivateBus.h"
#include "Support/ScreenProbe.h"
#include "Support/TestClock.h"
#include "Support/WidgetScreen.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char const* PRINTER = DBusPrinter::PATH;

// What every test screen has in common: it follows its procedure's start
// and end, and its button never traps the person.
class DiagnosticsTestScreenTest : public ::testing::Test
{
protected:
    // One kind of screen: a name for failure messages, a factory given the parent screen, and
    // whether the screen closes or keeps its results when its procedure finishes.
    struct Case
    {
        char const* name;
        std::function<DiagnosticsTestScreen*(GuiScreen*)> create;
        DiagnosticsTestScreen::AtEnd atEnd;
    };

    void SetUp() override { WidgetScreen::prepareFontsAndPictures(); }

    // A screen whose procedure started from outside, with its first metadata
    // (a Python dictionary).
    template <typename Screen>
    Screen* started(std::string const& metadata)
    {
        auto* screen = new Screen(GuiWindow::getInstance()->getInitialScreen());
        PrivateBus::sync();
        // The metadata is set before the start signal, so it is already in the double when the
        // screen first shows.
        setMetaData(screen->getProcedureKey(), metadata);
        signal("onProcedureStart", screen->getProcedureKey(), "FIRST");
        return screen;
    }
    // New metadata, read at the next refresh.
    void setMetaData(std::string const& key, std::string const& metadata)
    {
        printer.set(PRINTER, "metadata", "{'" + key + "': " + metadata + "}");
        // Advancing by the full age limit before the frame lets the screen read the new metadata
        // in that frame instead of waiting.
        clock.advance(DiagnosticsTestScreen::METADATA_MAX_AGE_MS);
        Knob::pass();
    }

    void signal(char const* member, std::string const& key, std::string const& step = "")
    {
        // With a step the signal carries key and step with signature "ss", for example "['X',
        // 'FIRST']". Without one it carries only "['X']" with signature "s".
        std::string const arguments = step.empty() ? "['" + key + "']" : "['" + key + "', '" + step + "']";
        printer.deliver(PRINTER, member, step.empty() ? "s" : "ss", arguments);
        Knob::pass();
    }

    std::vector<Case> const cases{
        {"limit switches", [](GuiScreen* parent) { return new LimitSwitchesScreen(parent); },
         DiagnosticsTestScreen::AtEnd::CLOSE},
        {"heater test", [](GuiScreen* parent) { return new HeaterPT100TestScreen(parent); },
         DiagnosticsTestScreen::AtEnd::CLOSE},
        {"XY motion", [](GuiScreen* parent) { return new MotionXySkipsTestScreen(parent); },
         DiagnosticsTestScreen::AtEnd::KEEP_RESULTS},
        {"extrusion", [](GuiScreen* parent) { return new ExtrusionTestScreen(parent); },
         DiagnosticsTestScreen::AtEnd::KEEP_RESULTS},
    };

    TestClock clock;
    PrivateBus bus;
    PrinterDouble printer;
    Knob knob;
};

TEST_F(DiagnosticsTestScreenTest, EachFollowsItsProcedureAndItsButtonAbortsOrCloses)
{
    for (auto const& c : cases) {
        // A fresh screen per case, so no case inherits another's procedure state.
        DiagnosticsTestScreen* screen = c.create(GuiWindow::getInstance()->getInitialScreen());
        std::string const key = screen->getProcedureKey();
        PrivateBus::sync();

        // Started from outside.
        signal("onProcedureStart", key, "FIRST");
        EXPECT_TRUE(screen->isVisible()) << c.name;
        printer.clearCalls();
        // While the procedure runs, the press sends exactly one ABORT message. The screen stays
        // until the finish signal arrives.
        knob.press();
        EXPECT_EQ(printer.calls(PRINTER, "messageProcedure"),
                  std::vector<std::string>{"messageProcedure('" + key + "', 'ABORT')"})
            << c.name;
        EXPECT_TRUE(screen->isVisible()) << c.name << ": until the procedure ends";

        signal("onProcedureFinished", key);
        if (c.atEnd == DiagnosticsTestScreen::AtEnd::CLOSE) {
            EXPECT_FALSE(screen->isVisible()) << c.name;
        } else {
            EXPECT_TRUE(screen->isVisible()) << c.name << ": the results stay";
            EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< RETURN"}) << c.name;
            printer.clearCalls();
            // A RETURN press after the end hides the screen without sending any message.
            knob.press();
            EXPECT_FALSE(screen->isVisible()) << c.name;
            EXPECT_TRUE(printer.calls(PRINTER, "messageProcedure").empty()) << c.name;
        }

        // Shown while its procedure does not run (it ended unseen, or never
        // started): the button closes it.
        screen->show();
        Knob::pass();
        printer.clearCalls();
        knob.press();
        EXPECT_FALSE(screen->isVisible()) << c.name;
        EXPECT_TRUE(printer.calls(PRINTER, "messageProcedure").empty()) << c.name;

        // A procedure that refuses the message: the button closes too.
        signal("onProcedureStart", key, "FIRST");
        // With message_answer False the double refuses messageProcedure, yet the press still hides
        // the screen.
        printer.set(PRINTER, "message_answer", "False");
        knob.press();
        EXPECT_FALSE(screen->isVisible()) << c.name;
        // Restores the answer and ends the procedure, so the next case starts with nothing
        // running.
        printer.set(PRINTER, "message_answer", "True");
        signal("onProcedureFinished", key);
    }
}

TEST_F(DiagnosticsTestScreenTest, StartingAsksThePrinterAndSaysWhetherItAccepted)
{
    auto* screen = new LimitSwitchesScreen(GuiWindow::getInstance()->getInitialScreen());
    printer.clearCalls();
    // start() returns the printer's answer. The double accepts by default, then refuses after
    // start_answer is set to False.
    EXPECT_TRUE(screen->start());
    printer.set(PRINTER, "start_answer", "False");
    EXPECT_FALSE(screen->start());
    EXPECT_EQ(printer.calls(PRINTER, "startProcedure"),
              std::vector<std::string>(2, "startProcedure('GET_ENDSTOP_STATES', @a{sv} {})"));
    EXPECT_FALSE(screen->isVisible()) << "only the procedure's start or the menu shows it";
}

TEST_F(DiagnosticsTestScreenTest, ShowingItOftenChangesNothingInHowItFollowsItsProcedure)
{
    auto* screen = new MotionXySkipsTestScreen(GuiWindow::getInstance()->getInitialScreen());
    PrivateBus::sync();
    // Five show and hide rounds must not change how the screen follows its procedure. One start
    // must still give a single CANCEL button, and the end a single RETURN.
    for (int i = 0; i < 5; ++i) {
        screen->show();
        Knob::pass();
        screen->hideAll();
        Knob::pass();
    }
    signal("onProcedureStart", MotionXySkipsTestScreen::PROCEDURE_KEY, "HOMING");
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< CANCEL"});
    signal("onProcedureFinished", MotionXySkipsTestScreen::PROCEDURE_KEY);
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< RETURN"});
    printer.clearCalls();
    knob.press();
    EXPECT_FALSE(screen->isVisible());
    // After the end, RETURN sends no call at all to the printer.
    EXPECT_TRUE(printer.calls(PRINTER).empty());
}

TEST_F(DiagnosticsTestScreenTest, LimitSwitchesShowWhichSwitchIsPressed)
{
    // 1 shows [X] and 0 shows [ ], and a switch missing from the metadata, here Z, shows [ ].
    auto* screen = started<LimitSwitchesScreen>("{'X': 1, 'Y': 0}");
    EXPECT_EQ(ScreenProbe::labels(screen),
              (std::vector<std::string>{"X [X]\nY [ ]\nZ [ ]", "Test limit switches"}));
    EXPECT_EQ(ScreenProbe::focused(screen), "< RETURN");
    // A value of 7, not only 1, also shows a pressed switch.
    setMetaData(LimitSwitchesScreen::PROCEDURE_KEY, "{'X': 0, 'Y': 1, 'Z': 7}");
    EXPECT_EQ(ScreenProbe::labels(screen).at(0), "X [ ]\nY [X]\nZ [X]");
}

TEST_F(DiagnosticsTestScreenTest, TheHeaterTestFollowsItsStatesAndJudgesEachRise)
{
    auto* screen = new HeaterPT100TestScreen(GuiWindow::getInstance()->getInitialScreen());
    PrivateBus::sync();
    printer.clearCalls();
    ASSERT_TRUE(screen->start());
    // The heater test always starts with these fixed settings, each passed as a string.
    EXPECT_EQ(printer.calls(PRINTER, "startProcedure"),
              std::vector<std::string>{"startProcedure('PT100_HEATER_TEST', {'heating_time': <'10'>, "
                                       "'settling_time': <'4'>, 'target': <'100'>})"});
    signal("onProcedureStart", HeaterPT100TestScreen::PROCEDURE_KEY, "PREPARING");

    struct Step
    {
        char const* metadata;
        std::string text;
        std::string bottom;
        char const* button;
    } const steps[] = {
        {"{'STATUS': 'PREPARING'}", "1: 24\u00B0C / 0\u00B0C\n2: 24\u00B0C / 0\u00B0C",
         "Will start on 100\u00B0C", "CANCEL"},
        {"{'STATUS': 'STABILIZING', 'REMAINING': 3.4}", "1: 24\u00B0C / 0\u00B0C\n2: 24\u00B0C / 0\u00B0C",
         "3 sec.", "CANCEL"},
        {"{'STATUS': 'HEATING', 'REMAINING': 9.0, 'start_temperature_hotend_0': 24.5, "
         "'start_temperature_hotend_1': 30.0}",
         "1: 24\u00B0C / 24\u00B0C\n2: 30\u00B0C / 24\u00B0C", "9 sec.", "CANCEL"},
        {"{'STATUS': 'HEATING_DONE', 'start_temperature_hotend_0': 24.5, 'start_temperature_hotend_1': 30.0}",
         "1: 24\u00B0C / 24\u00B0C\n2: 30\u00B0C / 24\u00B0C", "Waiting...", "CANCEL"},
        // A rise of exactly the minimum passes.
        {"{'STATUS': 'FINISHED', 'start_temperature_hotend_0': 24.5, 'end_temperature_hotend_0': 39.5, "
         "'start_temperature_hotend_1': 30.0, 'end_temperature_hotend_1': 44.9}",
         "1: \u0394T = 15\u00B0C OK\n2: \u0394T = 14\u00B0C FAIL", "", "FINISHED"},
    };
    for (auto const& step : steps) {
        setMetaData(HeaterPT100TestScreen::PROCEDURE_KEY, step.metadata);
        EXPECT_EQ(ScreenProbe::labels(screen), (std::vector<std::string>{step.text, step.bottom}))
            << step.metadata;
        EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{step.button}) << step.metadata;
    }
    printer.clearCalls();
    // Pressing FINISHED sends FINISH instead of ABORT.
    knob.press();
    EXPECT_EQ(printer.calls(PRINTER, "messageProcedure"),
              std::vector<std::string>{"messageProcedure('PT100_HEATER_TEST', 'FINISH')"});
}

TEST_F(DiagnosticsTestScreenTest, TheXyMotionTestShowsATableOfAccelerations)
{
    // The accelerations list tolerates spaces and an empty item, so '1000, 2000,,3000' gives three
    // rows. 1 reads PASS, 0 FAIL, and -1, 5 or a missing key read "...".
    auto* screen = started<MotionXySkipsTestScreen>("{'accelerations': '1000, 2000,,3000', 'X_1000_OK': 1, "
                                                    "'Y_1000_OK': 0, 'X_2000_OK': -1, 'Y_3000_OK': 5}");
    EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{"mm/s^2    X    Y    \n"
                                                                    "1000:    PASS FAIL\n"
                                                                    "2000:    ...  ... \n"
                                                                    "3000:    ...  ... "});
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< CANCEL"});
    // Metadata without accelerations leaves only the header row.
    setMetaData(MotionXySkipsTestScreen::PROCEDURE_KEY, "{}");
    EXPECT_EQ(ScreenProbe::labels(screen), std::vector<std::string>{"mm/s^2    X    Y    "});
}

TEST_F(DiagnosticsTestScreenTest, TheExtrusionTestComparesTheLengthsAndGivesAVerdict)
{
    auto* screen = new ExtrusionTestScreen(GuiWindow::getInstance()->getInitialScreen());
    PrivateBus::sync();
    printer.clearCalls();
    // start(1) passes hotend_nr '1', while the metadata's display_hotend_nr 2 is what the label
    // shows as "Extruder 2".
    ASSERT_TRUE(screen->start(1));
    EXPECT_EQ(printer.calls(PRINTER, "startProcedure"),
              std::vector<std::string>{"startProcedure('TEST_EXTRUSION', {'hotend_nr': <'1'>})"});
    signal("onProcedureStart", ExtrusionTestScreen::PROCEDURE_KEY, "HEATUP_WAIT");
    setMetaData(ExtrusionTestScreen::PROCEDURE_KEY,
                "{'display_hotend_nr': 2, 'extruded_length': 42.25, 'measured_length': 40.0, 'result': ''}");
    // Lengths have one decimal, so 42.25 shows as 42.2, and an empty result adds no verdict line.
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"Extruder 2\nExtruded: 42.2 mm\nMeasured: 40.0 mm"});
    setMetaData(
        ExtrusionTestScreen::PROCEDURE_KEY,
        "{'display_hotend_nr': 2, 'extruded_length': 100.0, 'measured_length': 96.0, 'result': 'PASS'}");
    // The metadata set just before the finish signal is what the final labels show, with the PASS
    // verdict appended.
    signal("onProcedureFinished", ExtrusionTestScreen::PROCEDURE_KEY);
    EXPECT_EQ(ScreenProbe::labels(screen),
              std::vector<std::string>{"Extruder 2\nExtruded: 100.0 mm\nMeasured: 96.0 mm\nPASS"});

    // The results do not change after the end: no more reading.
    printer.clearCalls();
    // Ten times the age limit over five frames must bring no metadata request once the procedure
    // has ended.
    clock.advance(10 * DiagnosticsTestScreen::METADATA_MAX_AGE_MS);
    Knob::pass(5);
    EXPECT_TRUE(printer.calls(PRINTER, "getProcedureMetaData").empty());
}

} // namespace
