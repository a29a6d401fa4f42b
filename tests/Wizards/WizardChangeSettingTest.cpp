/*
 * Checks the change setting page, which turns knob rotation into MOVE_BED procedure starts with a
 * target and answers the wizard's own procedure with MOVE_NEXT_POS on a press. The page is built
 * with a step size, a cumulative flag and a button label, and targetFor formats the step times the
 * rotation. In stepwise mode each move carries the steps turned since the last one sent, and turns
 * made during a move wait for the next turn. In cumulative mode the target is the running total,
 * and a move that ends with steps pending starts a catch-up move.
 */
#include "Wizards/WizardChangeSetting.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiSingleButton.h"
#include "Support/GoldenFrame.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"

#include <string>
#include <vector>

namespace {

constexpr char const* MOVE = "MOVE_BED";

std::string move(char const* target)
{
    // Expected startProcedure call for one move, in the form the mock records it.
    return std::string("startProcedure('MOVE_BED', {'target': <'") + target + "'>})";
}

class WizardChangeSettingTest : public WizardFixture
{
protected:
    WizardChangeSetting* build(float step, bool cumulative, char const* button = "")
    {
        auto* page = new WizardChangeSetting(
            wizard, "Rotate the button to move the build plate until it's 1 mm away from the Hotcart.", MOVE,
            "MOVE_NEXT_POS", step, cumulative, button);
        PrivateBus::sync();
        return page;
    }
};

TEST_F(WizardChangeSettingTest, TheTargetMovesExactlyTheStepsTurned)
{
    struct Case
    {
        float step;
        int rotation;
        char const* target;
    } const cases[] = {
        {-0.025f, 0, "0.000"},   {-0.025f, 1, "-0.025"},    {-0.025f, 3, "-0.075"}, {-0.025f, 4, "-0.100"},
        {-0.025f, -40, "1.000"}, {-0.025f, 401, "-10.025"}, {0.025f, 7, "0.175"},   {-0.01f, 0, "0.00"},
        {-0.01f, 1, "-0.01"},    {-0.01f, 33, "-0.33"},     {0.5f, -3, "-1.50"},    {0.0001f, 3, "0.0003"},
    };
    // From the table: 401 x -0.025 gives -10.025 and -40 x -0.025 gives 1.000. The decimals follow
    // the step, three for 0.025 and four for 0.0001, with at least two, so 0.5 x -3 prints -1.50.
    for (auto const& c : cases) {
        WizardChangeSetting* page = build(c.step, false);
        EXPECT_EQ(page->targetFor(c.rotation), c.target) << c.step << " x " << c.rotation;
    }
}

TEST_F(WizardChangeSettingTest, EachRunCarriesTheStepsSinceThePreviousOne)
{
    WizardChangeSetting* page = build(-0.025f, false);
    EXPECT_EQ(widgetsOf<GuiSingleButton>(page).at(0)->getText().toUtf8(), "CONTINUE");
    bringForward(page);
    // The move sent on coming forward is finished so the page starts idle.
    procedures.finish(MOVE);
    EXPECT_FALSE(page->isBusy());

    knob.turn(1);
    EXPECT_TRUE(page->isBusy());
    // Turned while the plate moves: they wait for the next turn after it.
    knob.turn(1);
    knob.turn(2);
    procedures.finish(MOVE);
    EXPECT_FALSE(page->isBusy());
    knob.turn(1);
    procedures.finish(MOVE);
    // Ten detents each move exactly ten steps.
    for (int i = 0; i < 10; ++i) {
        knob.turn(1);
        procedures.finish(MOVE);
    }
    std::vector<std::string> expected{move("-0.025"), move("-0.100")};
    expected.insert(expected.end(), 10, move("-0.025"));
    EXPECT_EQ(procedures.answers(), expected);
}

TEST_F(WizardChangeSettingTest, ComingForwardSendsAFirstTargetOfZero)
{
    WizardChangeSetting* page = build(-0.01f, false, "CONFIRM");
    EXPECT_EQ(widgetsOf<GuiSingleButton>(page).at(0)->getText().toUtf8(), "CONFIRM");
    wizard->addPage(STEP, page);
    procedures.clearCalls();
    // Starting the step whose page this is brings it forward, which sends a target of zero with
    // the step's two decimals.
    procedures.start(KEY, STEP);
    EXPECT_EQ(procedures.answers(),
              std::vector<std::string>{"startProcedure('MOVE_BED', {'target': <'0.00'>})"});
}

TEST_F(WizardChangeSettingTest, CumulativeModeSendsTheTotalAndCatchesUpAfterAMove)
{
    WizardChangeSetting* page = build(0.5f, true);
    bringForward(page);
    procedures.finish(MOVE);
    // The first turn sends 0.50; the +2 and -1 made during that move leave a total of 2, so when
    // the move ends a catch-up to 1.00 starts without a turn.
    knob.turn(1);
    knob.turn(2);
    knob.turn(-1);
    procedures.finish(MOVE);
    EXPECT_TRUE(page->isBusy()) << "the catch-up move runs";
    // A turn during the catch-up raises the total to 3, sent as 1.50 when the catch-up ends; the
    // third finish finds nothing pending.
    knob.turn(1);
    procedures.finish(MOVE);
    procedures.finish(MOVE);
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(procedures.answers(), (std::vector<std::string>{
                                        "startProcedure('MOVE_BED', {'target': <'0.50'>})",
                                        "startProcedure('MOVE_BED', {'target': <'1.00'>})",
                                        "startProcedure('MOVE_BED', {'target': <'1.50'>})",
                                    }));
}

TEST_F(WizardChangeSettingTest, ARefusedMoveKeepsTheKnobAliveAndItsSteps)
{
    for (bool cumulative : {false, true}) {
        WizardChangeSetting* page = build(-0.025f, cumulative);
        bringForward(page, cumulative ? "CUMULATIVE" : "STEPWISE");
        EXPECT_EQ(window()->getActiveScreen(), page);
        procedures.finish(MOVE);
        // A refused start is still recorded, as -0.050, but leaves the page idle with its two
        // steps kept, so the next turn sends three steps in both modes.
        procedures.acceptStarts(false);
        knob.turn(2);
        EXPECT_FALSE(page->isBusy()) << cumulative;
        procedures.acceptStarts(true);
        knob.turn(1);
        EXPECT_EQ(procedures.answers(), (std::vector<std::string>{move("-0.050"), move("-0.075")}))
            << cumulative;
        procedures.finish(MOVE);
        procedures.finish(KEY);
    }
}

TEST_F(WizardChangeSettingTest, AMoveStartedElsewhereDoesNotTriggerACatchUp)
{
    WizardChangeSetting* page = build(0.5f, true);
    bringForward(page);
    procedures.finish(MOVE);
    // The refused turn leaves one step pending with no move of this page running.
    procedures.acceptStarts(false);
    knob.turn(1);
    procedures.acceptStarts(true);
    procedures.clearCalls();
    // Another page's move ends while this page has none running.
    procedures.finish(MOVE);
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{});
    EXPECT_FALSE(page->isBusy());
}

TEST_F(WizardChangeSettingTest, ThePressAnswersTheWizardsProcedureOncePerStep)
{
    WizardChangeSetting* page = build(-0.025f, false);
    bringForward(page);
    // Two presses answer once; a new report of the same step lets the page answer again.
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("MOVE_NEXT_POS")});
    procedures.next(KEY, STEP);
    knob.press();
    EXPECT_EQ(procedures.answers(),
              (std::vector<std::string>{message("MOVE_NEXT_POS"), message("MOVE_NEXT_POS")}));
    EXPECT_GOLDEN_FRAME("wizard_change_setting");
}

} // namespace
