/*
 * Tests the temperature tune screen for the bed and for slot 1, whose served offsets start at 0.
 * rows picks the title, temperature and offset labels out of the screen, and writes keeps the
 * setProperty calls made on one path. The tests cover offset formatting, how reported offsets and
 * targets appear, how knob steps build on writes that the slot has not announced or has refused,
 * and that an idle screen makes no calls.
 */
#include "Menus/TweakTemperatureScreen.h"

#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Support/ScreenProbe.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string const slot1 = std::string(DBusPrinterHeadSlot::PATH_PREFIX) + "1";

// A print running with the build plate at 60 degrees and the second Hotcart
// at 215, both without an offset.
class TweakTemperatureScreenTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter(
            "{}", "{'current_temperature': 58.4, 'target_temperature': 60.0, 'tune_offset_temperature': 0.0}",
            "{}", "{}",
            "{'current_temperature': 180.2, 'target_temperature': 215.0, 'tune_offset_temperature': 0.0}");
    }

    // The title, the temperature and the offset.
    static std::vector<std::string> rows(GuiScreen* screen)
    {
        std::vector<std::string> const labels = ScreenProbe::labels(screen);
        // Labels come in the screen's own order; indexes 0, 4 and 1 put the title, temperature and
        // offset in reading order.
        return {labels.at(0), labels.at(4), labels.at(1)};
    }
    std::vector<std::string> writes(std::string const& path)
    {
        std::vector<std::string> result;
        for (std::string const& call : callsOn(path)) {
            if (call.rfind("setProperty(", 0) == 0) {
                result.push_back(call);
            }
        }
        return result;
    }
};

TEST_F(TweakTemperatureScreenTest, TheOffsetShowsWithItsSign)
{
    struct Case
    {
        int offset;
        char const* text;
    } const cases[] = {{0, "+0"}, {5, "+5"}, {-3, "-3"}, {120, "+120"}, {-40, "-40"}};
    for (auto const& c : cases) {
        EXPECT_EQ(TweakTemperatureScreen::formatOffset(c.offset).toUtf8(), c.text) << c.offset;
    }

    auto* screen = new TweakTemperatureScreen(root(), DBusPrinterBed::getInstance());
    open(screen);
    // A current 58.4 over a target 60 shows as 58°C/60°C.
    EXPECT_EQ(rows(screen), (std::vector<std::string>{"Set temperature", "58\u00B0C/60\u00B0C", "+0"}));
    // Reported offsets are cut toward zero: -2.7 shows -2, 4.9 shows +4, and -0.5 becomes 0, shown
    // as +0. A value that is not a number shows nothing.
    struct Reported
    {
        char const* offset;
        char const* text;
    } const reported[] = {{"-2.7", "-2"}, {"4.9", "+4"}, {"-0.5", "+0"}, {"''", ""}};
    for (auto const& r : reported) {
        announce(DBusPrinterBed::PATH, "tune_offset_temperature", r.offset);
        Knob::pass();
        EXPECT_EQ(rows(screen)[2], r.text) << r.offset;
    }
    announce(DBusPrinterBed::PATH, "target_temperature", "65.0");
    Knob::pass();
    EXPECT_EQ(rows(screen)[1], "58\u00B0C/65\u00B0C");
}

TEST_F(TweakTemperatureScreenTest, TheKnobMovesTheOffsetAndStepsCountFromWritesNotYetReported)
{
    auto* screen = new TweakTemperatureScreen(root(), DBusPrinterHeadSlot::getInstance(1));
    open(screen);
    // Writes are accepted but never announced back, so the screen must count from its own last
    // write.
    answerWrites(slot1, Writes::UNANNOUNCED);
    auto offset = [](char const* number) {
        return "setProperty('tune_offset_temperature', <" + std::string(number) + ">)";
    };
    // Turning -3 right after +2 writes -1.0, built on the unreported 2.0, and the late reports of
    // 2.0 and -1.0 leave -1 shown. Once writes are refused, 60 steps up from -1 write 59.0 while
    // the slot's -1 stays shown. With the offset unknown, a turn writes nothing and the row is
    // empty.
    struct Step
    {
        char const* what;
        std::function<void()> action;
        std::vector<std::string> writes;
        char const* shown;
    } const steps[] = {
        {"two up", [this] { knob.turn(2); }, {offset("2.0")}, "+2"},
        {"three down before the report", [this] { knob.turn(-3); }, {offset("-1.0")}, "-1"},
        {"the first reported", [this] { announce(slot1, "tune_offset_temperature", "2.0"); }, {}, "-1"},
        {"the last reported", [this] { announce(slot1, "tune_offset_temperature", "-1.0"); }, {}, "-1"},
        {"refused: the slot's offset",
         [this] {
             answerWrites(slot1, Writes::REFUSED);
             knob.turn(60);
         },
         {offset("59.0")},
         "-1"},
        {"unknown: nothing written",
         [this] {
             announce(slot1, "tune_offset_temperature", "''");
             knob.turn(1);
         },
         {},
         ""},
    };
    for (auto const& step : steps) {
        services.clearCalls();
        step.action();
        Knob::pass();
        EXPECT_EQ(writes(slot1), step.writes) << step.what;
        EXPECT_EQ(rows(screen)[2], step.shown) << step.what;
    }
    // The temperature row still shows slot 1's 180.2 over 215 as 180°C/215°C.
    EXPECT_EQ(rows(screen)[1], "180\u00B0C/215\u00B0C");
}

TEST_F(TweakTemperatureScreenTest, AtRestItAsksNothingAndDrawsTheRowsUnderEachOther)
{
    auto* screen = new TweakTemperatureScreen(root(), DBusPrinterHeadSlot::getInstance(1));
    // A non-zero offset is announced before opening, so the drawn frame holds a signed value.
    announce(slot1, "tune_offset_temperature", "-5.0");
    open(screen);
    services.clearCalls();
    for (int i = 0; i < 5; ++i) {
        time.advance(1000);
        Knob::pass(10);
    }
    // Five seconds of frames make no calls, so while idle the screen relies only on announcements.
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_GOLDEN_FRAME("tweak_temperature");
}

} // namespace
