/*
 * Drives the four value screens (fan speed, build plate and hot-end temperature, frame light
 * brightness) against scripted bus doubles through a MenuFixture. Each test turns the knob and
 * checks which writes reach the services and what the value label shows. The fixture's SetUp adds
 * the printer objects and gives the LED object a get/set pair backed by a brightness field, so a
 * test can make the service accept or ignore brightness writes. Each test announces starting
 * property values, builds and opens a screen, then walks a table of actions. Calling
 * services.clearCalls before each action limits writes() to that action's calls alone.
 */
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Menus/BedTemperatureScreen.h"
#include "Menus/Components/PendingTarget.h"
#include "Menus/FanSpeedScreen.h"
#include "Menus/FrameLightBrightnessScreen.h"
#include "Menus/HotendTemperatureScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The printer's objects, and the LED service keeping the brightness it is
// given (or refusing to, with obey False).
class ValueScreensTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter();
        services.addMethod(DBusLed::PATH, "getMainLightingUserBrightness", "", "d", "ret = self.brightness");
        // The set method stores its argument only while obey is true, so a test can make the
        // service receive a write yet keep its old brightness; brightness starts at 80.
        services.addMethod(DBusLed::PATH, "setMainLightingUserBrightness", "d", "",
                           "if self.obey: self.brightness = args[0]");
        onObject(DBusLed::PATH, "self.brightness = 80.0; self.obey = True");
    }

    // The value label's text.
    static std::string label(GuiScreen* screen)
    {
        std::vector<std::string> texts;
        for (auto const& widget : screen->getWidgets()) {
            if (auto const* text = dynamic_cast<GuiLabel const*>(widget.get())) {
                texts.push_back(text->getText().toUtf8());
            }
        }
        // Takes the second label in widget order; at() throws when the screen has fewer than two
        // labels.
        return texts.at(1);
    }
    // The writes that reached the service since the last clearCalls.
    std::vector<std::string> writes()
    {
        std::vector<std::string> result;
        for (std::string const& call : calls()) {
            // Only property writes and the LED's setMain methods count, and the text up to the
            // first space is dropped, so a call logged as "P setProperty('x', <1>)" comes back as
            // "setProperty('x', <1>)".
            if (call.find(" setProperty(") != std::string::npos ||
                call.find(" setMain") != std::string::npos) {
                result.push_back(call.substr(call.find(' ') + 1));
            }
        }
        return result;
    }
};

// Slot paths are PATH_PREFIX plus the index passed to HotendTemperatureScreen: index 0 uses slot0
// and index 1 uses slot1.
std::string const slot0 = std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "0";
std::string const slot1 = std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "1";

// Knob steps turned within one frame (negative turns down) and the writes that frame must produce,
// empty when the value already sits at its limit.
struct Turn
{
    int steps;
    std::vector<std::string> writes;
};

struct ScreenCase
{
    char const* name;
    std::function<GuiScreen*()> make;
    // How the screen's value is set before the screen opens.
    std::function<void()> startAt;
    std::vector<Turn> turns;
};

TEST_F(ValueScreensTest, EachFrameOfStepsIsOneWriteInsideTheRange)
{
    // Returns a closure so the announcement happens when a case starts, not when the table is
    // built; the path is copied into it.
    auto announceAt = [this](std::string const& path, char const* property, char const* value) {
        return [this, path, property, value] { announce(path, property, value); };
    };
    // The expected writes trace the steps. The fan moves one per step: 50+3=53, +10=63, +1000
    // stops at 100, and one more writes nothing. The temperatures and brightness move one per step
    // for up to five steps a frame, but five per step at six: 66+6×5=96, 208−6×5=178, and 85+30
    // stops at 100.
    ScreenCase const cases[] = {
        {"fan speed",
         [] { return new FanSpeedScreen(root()); },
         announceAt(DBusPrinterHead::PATH, "cooling_fan_speed", "50.0"),
         {
             {3, {"setProperty('cooling_fan_speed', <53>)"}},
             // Fast turning does not accelerate the fan speed.
             {10, {"setProperty('cooling_fan_speed', <63>)"}},
             {1000, {"setProperty('cooling_fan_speed', <100>)"}},
             {1, {}},
             {-1000, {"setProperty('cooling_fan_speed', <0>)"}},
             {-1, {}},
         }},
        {"build plate temperature",
         [] { return new BedTemperatureScreen(root()); },
         announceAt(DBusPrinterBed::PATH, "pre_tune_target_temperature", "60.0"),
         {
             {1, {"setProperty('pre_tune_target_temperature', <61.0>)"}},
             {5, {"setProperty('pre_tune_target_temperature', <66.0>)"}},
             // Six steps in one frame count five times each.
             {6, {"setProperty('pre_tune_target_temperature', <96.0>)"}},
             {30, {"setProperty('pre_tune_target_temperature', <120.0>)"}},
             {1, {}},
             {-200, {"setProperty('pre_tune_target_temperature', <0.0>)"}},
             {-3, {}},
         }},
        {"Hotcart 1 temperature",
         [] { return new HotendTemperatureScreen(root(), 0); },
         announceAt(slot0, "pre_tune_target_temperature", "210.0"),
         {
             {-2, {"setProperty('pre_tune_target_temperature', <208>)"}},
             {-6, {"setProperty('pre_tune_target_temperature', <178>)"}},
             {500, {"setProperty('pre_tune_target_temperature', <300>)"}},
             {2, {}},
         }},
        {"Hotcart 2 temperature",
         [] { return new HotendTemperatureScreen(root(), 1); },
         announceAt(slot1, "pre_tune_target_temperature", "0.0"),
         {
             {-1, {}},
             {1, {"setProperty('pre_tune_target_temperature', <1>)"}},
         }},
        {"frame light brightness",
         [] { return new FrameLightBrightnessScreen(root()); },
         [this] { onObject(DBusLed::PATH, "self.brightness = 80.0"); },
         {
             {5, {"setMainLightingUserBrightness(85.0)"}},
             {6, {"setMainLightingUserBrightness(100.0)"}},
             {1, {}},
             {-3, {"setMainLightingUserBrightness(97.0)"}},
             {-1000, {"setMainLightingUserBrightness(0.0)"}},
             {-1, {}},
         }},
    };
    for (auto const& c : cases) {
        // The starting value is set before the screen is built, and each case gets a fresh screen
        // opened and closed around its turns.
        c.startAt();
        GuiScreen* screen = c.make();
        PrivateBus::sync();
        open(screen);
        for (auto const& turn : c.turns) {
            services.clearCalls();
            knob.turn(turn.steps);
            // The condition never holds, so bus traffic is delivered for the full 30 ms before the
            // writes are read.
            PrivateBus::deliverUntil([] { return false; }, std::chrono::milliseconds(30));
            Knob::pass();
            EXPECT_EQ(writes(), turn.writes) << c.name << " turned by " << turn.steps;
        }
        close(screen);
    }
}

TEST_F(ValueScreensTest, LabelsShowTheValuesAndNothingIsAskedAtRest)
{
    // Fan speed 42.7 must show as 42%, so the fraction is dropped, not rounded; the bed and
    // hot-end labels differ in the spacing around the slash.
    announce(DBusPrinterHead::PATH, "cooling_fan_speed", "42.7");
    announce(DBusPrinterBed::PATH, "current_temperature", "58.4");
    announce(DBusPrinterBed::PATH, "target_temperature", "60.0");
    announce(slot1, "current_temperature", "180.2");
    announce(slot1, "target_temperature", "215.0");
    struct Case
    {
        char const* name;
        GuiScreen* screen;
        char const* title;
        char const* value;
    } const cases[] = {
        {"fan", new FanSpeedScreen(root()), "Set fan speed", "42%"},
        {"bed", new BedTemperatureScreen(root()), "Set build plate temperature", "58\u00B0C/60\u00B0C"},
        {"hot-end", new HotendTemperatureScreen(root(), 1), "Set temperature", "180\u00B0C / 215\u00B0C"},
        {"frame light", new FrameLightBrightnessScreen(root()), "Set brightness\nframe lights", "80%"},
    };
    for (auto const& c : cases) {
        open(c.screen);
        EXPECT_EQ(label(c.screen), c.value) << c.name;
        services.clearCalls();
        // Five simulated seconds with frames in between must cause no bus calls at all while the
        // knob is still.
        for (int i = 0; i < 5; ++i) {
            time.advance(1000);
            Knob::pass(10);
        }
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.name;
        close(c.screen);
    }
    // A temperature that changes shows on the label.
    auto* hotend = dynamic_cast<HotendTemperatureScreen*>(cases[2].screen);
    open(hotend);
    announce(slot1, "current_temperature", "190.0");
    Knob::pass();
    EXPECT_EQ(label(hotend), "190\u00B0C / 215\u00B0C");
    EXPECT_GOLDEN_FRAME("hotend_temperature");
}

TEST_F(ValueScreensTest, StepsTurnedBeforeTheServiceReportsAWriteCountFromIt)
{
    // Writes are answered but not announced, so the screen counts from its own pending target. Two
    // steps after 53 write 55. A late report of 53 does not pull the label back. A report matching
    // no write (20) replaces the value, and an unconfirmed 21 falls back to 20 after two seconds.
    // While writes are refused, each turn counts from the service's 20 (24, then 21). An empty
    // speed writes nothing and blanks the label.
    announce(DBusPrinterHead::PATH, "cooling_fan_speed", "50.0");
    auto* fan = new FanSpeedScreen(root());
    open(fan);
    answerWrites(DBusPrinterHead::PATH, Writes::UNANNOUNCED);
    struct Step
    {
        char const* what;
        std::function<void()> action;
        std::vector<std::string> writes;
        char const* label;
    } const steps[] = {
        {"three up", [this] { knob.turn(3); }, {"setProperty('cooling_fan_speed', <53>)"}, "53%"},
        {"two more before the report",
         [this] { knob.turn(2); },
         {"setProperty('cooling_fan_speed', <55>)"},
         "55%"},
        {"the first write reported",
         [this] { announce(DBusPrinterHead::PATH, "cooling_fan_speed", "53.0"); },
         {},
         "55%"},
        {"one more", [this] { knob.turn(1); }, {"setProperty('cooling_fan_speed', <56>)"}, "56%"},
        {"the last reported",
         [this] { announce(DBusPrinterHead::PATH, "cooling_fan_speed", "56.0"); },
         {},
         "56%"},
        {"set elsewhere",
         [this] { announce(DBusPrinterHead::PATH, "cooling_fan_speed", "20.0"); },
         {},
         "20%"},
        {"one up from there", [this] { knob.turn(1); }, {"setProperty('cooling_fan_speed', <21>)"}, "21%"},
        {"never reported: the service's value after two seconds", [this] { time.advance(2000); }, {}, "20%"},
        {"refused",
         [this] {
             answerWrites(DBusPrinterHead::PATH, Writes::REFUSED);
             knob.turn(4);
         },
         {"setProperty('cooling_fan_speed', <24>)"},
         "20%"},
        {"refused again: counted from the service's value",
         [this] { knob.turn(1); },
         {"setProperty('cooling_fan_speed', <21>)"},
         "20%"},
        {"the speed unknown: nothing written",
         [this] {
             announce(DBusPrinterHead::PATH, "cooling_fan_speed", "''");
             knob.turn(1);
         },
         {},
         ""},
    };
    for (auto const& step : steps) {
        services.clearCalls();
        step.action();
        Knob::pass();
        EXPECT_EQ(writes(), step.writes) << step.what;
        EXPECT_EQ(label(fan), step.label) << step.what;
    }
}

// A hot-end screen that counts how often its label is made.
class CountedHotendTemperatureScreen : public HotendTemperatureScreen
{
public:
    using HotendTemperatureScreen::HotendTemperatureScreen;
    // Number of getValueText calls; the test zeroes it before each quiet period.
    int texts = 0;

protected:
    // Counts the call, then delegates, so the shown text is unchanged.
    UnicodeString getValueText() override
    {
        ++texts;
        return HotendTemperatureScreen::getValueText();
    }
};

TEST_F(ValueScreensTest, AtRestTheLabelIsMadeAgainOnlyWhenAValueItShowsChanges)
{
    announce(slot1, "pre_tune_target_temperature", "200.0");
    auto* hotend = new CountedHotendTemperatureScreen(root(), 1);
    open(hotend);
    answerWrites(slot1, Writes::UNANNOUNCED);
    struct Step
    {
        char const* what;
        std::function<void()> action;
    } const steps[] = {
        {"nothing turned", [] {}},
        {"a write not reported yet", [this] { knob.turn(1); }},
        {"the write reported", [this] { announce(slot1, "pre_tune_target_temperature", "201.0"); }},
        {"another write never reported, past its wait",
         [this] {
             knob.turn(1);
             time.advance(PendingTarget::CONFIRMATION_MS);
         }},
    };
    for (auto const& step : steps) {
        step.action();
        // Three frames let the action's own change settle; the count is then zeroed and ten more
        // frames must remake nothing.
        Knob::pass(3);
        hotend->texts = 0;
        Knob::pass(10);
        EXPECT_EQ(hotend->texts, 0) << step.what;
    }
    // A changed current temperature must remake the label exactly once.
    announce(slot1, "current_temperature", "190.0");
    Knob::pass();
    EXPECT_EQ(hotend->texts, 1) << "a temperature that changes is shown";
    EXPECT_EQ(label(hotend), "190\u00B0C / 0\u00B0C");
}

TEST_F(ValueScreensTest, TheFrameLightShowsWhatTheServiceTookAndNothingWithoutIt)
{
    auto* light = new FrameLightBrightnessScreen(root());
    // Obey is switched off after the screen is built but before it opens.
    onObject(DBusLed::PATH, "self.obey = False");
    open(light);
    services.clearCalls();
    knob.turn(5);
    // The write still goes out with 85, but the label and getBrightness stay at 80, the value the
    // service kept.
    EXPECT_EQ(writes(), std::vector<std::string>{"setMainLightingUserBrightness(85.0)"});
    EXPECT_EQ(label(light), "80%") << "refused";
    EXPECT_EQ(light->getBrightness(), 80);

    // A service that does not answer: no value, nothing written.
    services.addMethod(DBusLed::PATH, "getMainLightingUserBrightness", "", "d",
                       "raise dbus.exceptions.DBusException('gone')");
    close(light);
    // Stdout is captured only to keep what opening prints about the failing call out of the test
    // output; the text is discarded.
    testing::internal::CaptureStdout();
    open(light);
    services.clearCalls();
    knob.turn(5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(label(light), "");
    EXPECT_EQ(writes(), std::vector<std::string>{});
}

} // namespace
