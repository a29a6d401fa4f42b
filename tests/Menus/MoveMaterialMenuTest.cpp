/*
 * Checks the screen that moves material for slot 1. Opening it starts a zero-length
 * MOVE_MATERIAL_1 and heats the slot, each knob detent adds 0.1 to a move, and closing it sets two
 * slot properties. PrinterProcedures records startProcedure calls, lets a test report that the
 * running procedure has finished, and can make starts fail. moves() reads and clears those
 * records. Scripts of Event values drive the knob, the procedure state and the clock in order, and
 * the menu's pending detent count is checked after each script.
 */
#include "Menus/MoveMaterialMenu.h"

#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Support/PrinterProcedures.h"
#include "Support/ScreenProbe.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string slotPath(int slot)
{
    return DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot);
}

// Builds the expected startProcedure text, with the target written to six decimals, so 7 detents
// give "0.700000".
std::string move(char const* target, char const* key = "MOVE_MATERIAL_1")
{
    return std::string("startProcedure('") + key + "', {'speed': <'10.000000'>, 'target': <'" + target +
           "'>})";
}

class MoveMaterialMenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The last dictionary gives the heated slot 180 of 210 degrees, which the temperature
        // label shows.
        addPrinter("{}", "{}", "{}", "{}", "{'current_temperature': 180.0, 'target_temperature': 210.0}");
        procedures = std::make_unique<PrinterProcedures>(services);
        // The menu is built for slot index 1, and its title numbers slots from one, so it reads
        // "Move material 2.".
        menu = new MoveMaterialMenu(root(), 1);
    }

    // The moves asked of the printer since the last look.
    std::vector<std::string> moves()
    {
        std::vector<std::string> found;
        for (auto const& call : procedures->answers()) {
            // rfind at position 0 is a prefix test, so temperature procedures and other calls are
            // left out.
            if (call.rfind("startProcedure('MOVE_MATERIAL_", 0) == 0) {
                found.push_back(call);
            }
        }
        // Clearing here makes each call return only the moves since the previous call.
        procedures->clearCalls();
        return found;
    }

    std::unique_ptr<PrinterProcedures> procedures;
    MoveMaterialMenu* menu = nullptr;
};

TEST_F(MoveMaterialMenuTest, OpeningHeatsTheHotcartAndMovesNothingAndClosingSwitchesItOff)
{
    services.clearCalls();
    open(menu);
    // The zero move comes before the temperature request.
    EXPECT_EQ(
        procedures->answers(),
        (std::vector<std::string>{move("0.000000"), "startProcedure('SET_HOTEND_TEMPERATURE', {'hotend_nr': "
                                                    "<'1'>, 'target': <'printing_temperature'>})"}));
    EXPECT_EQ(ScreenProbe::labels(menu),
              (std::vector<std::string>{"Move material 2.", "Hotcart temperature", "180\u00B0C / 210\u00B0C",
                                        "Rotate to move", "CLICK TO RETURN"}));
    EXPECT_GOLDEN_FRAME("move_material");
    // The label follows the Hotcart as it heats.
    announce(slotPath(1), "current_temperature", "195.0");
    // The menu handles the property announcement only once the knob loop runs.
    Knob::pass();
    EXPECT_EQ(ScreenProbe::labels(menu)[2], "195\u00B0C / 210\u00B0C");

    services.clearCalls();
    knob.press();
    Knob::pass();
    EXPECT_FALSE(menu->isVisible());
    // Closing sets the slot's pre-tune target to 0 and marks it as primed.
    EXPECT_EQ(callsOn(slotPath(1)),
              (std::vector<std::string>{"setProperty('pre_tune_target_temperature', <0>)",
                                        "setProperty('is_primed', <1>)"}));
}

// What happens to the detents: a turn, the printer reporting the end of the
// running move, the printer refusing or accepting moves from then on, time.
struct Event
{
    enum Kind
    {
        TURN,
        FINISH,
        REFUSE,
        ACCEPT,
        WAIT,
    } kind;
    // The value is the number of detents for TURN and the milliseconds for WAIT; FINISH, REFUSE
    // and ACCEPT ignore it.
    int value = 0;
};

// Only one move runs at a time. Detents turned during a move add up and go out as one net move
// when FINISH reports its end. A refused start keeps its detents and is retried every 500 ms, and
// detents turned while waiting for a retry join the next attempt rather than starting one of their
// own.
TEST_F(MoveMaterialMenuTest, DetentsTurnedDuringAMoveMakeTheNextMoveAndNoneIsLostOrCountedTwice)
{
    using E = Event;
    struct Case
    {
        char const* name;
        std::vector<Event> events;
        std::vector<std::string> moves;
        int pending;
    } const cases[] = {
        {"waits for the opening move", {{E::TURN, 3}, {E::TURN, 4}}, {}, 7},
        {"seven during a move make one move of 0.7 after it",
         {{E::TURN, 3}, {E::TURN, 4}, {E::FINISH}},
         {move("0.700000")},
         0},
        {"one detent at rest moves at once", {{E::FINISH}, {E::TURN, 1}}, {move("0.100000")}, 0},
        {"backwards", {{E::FINISH}, {E::TURN, -12}}, {move("-1.200000")}, 0},
        {"back and forth within a move is no move", {{E::TURN, 5}, {E::TURN, -5}, {E::FINISH}}, {}, 0},
        {"each move carries what was turned during the one before",
         {{E::FINISH}, {E::TURN, 2}, {E::TURN, 3}, {E::TURN, 1}, {E::FINISH}, {E::TURN, -1}, {E::FINISH}},
         {move("0.200000"), move("0.400000"), move("-0.100000")},
         0},
        {"a refused move keeps its detents for the next try",
         {{E::REFUSE}, {E::FINISH}, {E::TURN, 3}, {E::TURN, 2}, {E::WAIT, 499}},
         {move("0.300000")},
         5},
        {"and tries again twice a second until the printer takes them",
         {{E::REFUSE}, {E::FINISH}, {E::TURN, 3}, {E::WAIT, 500}, {E::TURN, 2}, {E::ACCEPT}, {E::WAIT, 500}},
         {move("0.300000"), move("0.300000"), move("0.500000")},
         0},
    };
    for (auto const& c : cases) {
        // Opening starts the zero move, and calling moves() drops it from the records so each case
        // compares only its own moves.
        open(menu);
        moves();
        for (auto const& event : c.events) {
            switch (event.kind) {
            case E::TURN:
                knob.turn(event.value);
                break;
            case E::FINISH:
                procedures->finish("MOVE_MATERIAL_1");
                break;
            case E::REFUSE:
            case E::ACCEPT:
                procedures->acceptStarts(event.kind == E::ACCEPT);
                break;
            case E::WAIT:
                time.advance(static_cast<std::uint64_t>(event.value));
                Knob::pass();
                break;
            }
        }
        EXPECT_EQ(moves(), c.moves) << c.name;
        EXPECT_EQ(menu->getPendingDetents(), c.pending) << c.name;
        // Allowing starts again, closing and finishing the move leaves no running move for the
        // next case's opening.
        procedures->acceptStarts(true);
        close(menu);
        procedures->finish("MOVE_MATERIAL_1");
    }
}

// Detents still pending when the screen closes are dropped, so the next visit starts with only its
// zero move.
TEST_F(MoveMaterialMenuTest, DetentsLeftWhenTheScreenClosesAreNotMovedLater)
{
    open(menu);
    knob.turn(4);
    close(menu);
    procedures->finish("MOVE_MATERIAL_1");
    moves();
    open(menu);
    EXPECT_EQ(moves(), std::vector<std::string>{move("0.000000")});
    EXPECT_EQ(menu->getPendingDetents(), 0);
}

// The earlier visit's move was never reported as finished, and the next opening move was refused.
// A turn still starts a move at once, so neither of those counts as a move that is running.
TEST_F(MoveMaterialMenuTest, AMoveWhoseEndNeverCameHoldsNothingBackOnTheNextVisit)
{
    open(menu);
    close(menu);
    // The printer refuses the opening move of the next visit, and never
    // reported the end of the last one.
    procedures->acceptStarts(false);
    open(menu);
    procedures->acceptStarts(true);
    moves();
    knob.turn(2);
    EXPECT_EQ(moves(), std::vector<std::string>{move("0.200000")});
    EXPECT_TRUE(menu->isMoving());
}

} // namespace
