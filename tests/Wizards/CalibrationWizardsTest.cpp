/*
 * Drives the calibration and levelling wizards against a fake printer. The fixture's services
 * answer D-Bus calls with small Python snippets, procedures starts, advances and finishes printer
 * procedures, and knob turns and presses the rotary control. Most tests build a wizard, start its
 * procedure at one step and compare each page in front with a step table of page type, text,
 * button and the message sent for it. Other tests check how stored XY offsets select an option,
 * how the knob pages move the bed, and how the levelling frequency choice closes.
 */
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/CancelContinueScreen.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/QuestionScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/ScreenProbe.h"
#include "Support/WizardFixture.h"
#include "Variant.h"
#include "Wizards/AutoLevelBuildplateWizard.h"
#include "Wizards/CalibrateLiftingSwitchWizard.h"
#include "Wizards/CalibrateXyOffsetWizard.h"
#include "Wizards/ChooseBedLevelCorrectionModeWizard.h"
#include "Wizards/ManualBedLevelWizard.h"
#include "Wizards/ManualLevelBedAndNozzleWizard.h"
#include "Wizards/ManualNozzleOffsetWizard.h"
#include "Wizards/WizardAlphaNumericChoice.h"
#include "Wizards/WizardAnimatedContinueScreen.h"
#include "Wizards/WizardChangeSetting.h"
#include "Wizards/WizardConfirmScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardQuestionScreen.h"
#include "Wizards/WizardWaitAbortScreen.h"
#include "Wizards/WizardWaitForBuildplateScreen.h"
#include "Wizards/WizardWaitScreen.h"
#include "Wizards/WizardXyOffsetChoicesHelper.h"
#include "Wizards/XyOffsetSettingsWizard.h"

#include <cmath>
#include <limits>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using Page = std::type_index;

class CalibrationWizardsTest : public WizardFixture
{
protected:
    // Adds the two printer methods the wizards call: getXyOffsetIndexes returns the offsets
    // attribute as a string-to-variant dictionary, and hasBuildPlateLevelData returns the
    // level_data flag. Every test starts with no stored offsets, with level data present and with
    // the clock set to 500.
    void SetUp() override
    {
        WizardFixture::SetUp();
        services.addMethod(DBusPrinter::PATH, "getXyOffsetIndexes", "", "a{sv}",
                           "ret = dbus.Dictionary(self.offsets, signature='sv')");
        services.addMethod(DBusPrinter::PATH, "hasBuildPlateLevelData", "", "b", "ret = self.level_data");
        setOffsets("{}");
        services.run(printerObject() + ".level_data = True");
        time.set(500);
    }

    // Replaces the stored offsets with a Python dictionary literal, which the service returns on
    // its next getXyOffsetIndexes call.
    void setOffsets(std::string const& pythonDictionary)
    {
        services.run(printerObject() + ".offsets = " + pythonDictionary);
    }

    // Creates a wizard over the window's initial screen, then syncs the private bus so the
    // wizard's bus setup is done before the test starts procedures.
    template <typename T>
    T* build()
    {
        auto* built = new T(window()->getInitialScreen());
        PrivateBus::sync();
        return built;
    }

    // The screen the window shows at the moment.
    GuiScreen* front() { return window()->getActiveScreen(); }

    // Turns the knob to the entry of the menu in front with this text and presses it.
    void chooseEntry(std::string const& text)
    {
        GuiScreen* menu = front();
        int const index = ScreenProbe::entryIndex(menu, text);
        ASSERT_GE(index, 0) << text;
        // Focus moves FOCUS_POSITIONS_PER_ENTRY positions per entry, so the turn is the distance
        // in entries times that; from entry 1 to entry 4 it turns three entries' worth.
        knob.turn((index - ScreenProbe::listbox(menu)->getSelectedIndex()) *
                  GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        knob.press();
    }
};

TEST_F(CalibrationWizardsTest, TheLiftSwitchCalibrationExplainsInTwoPagesAndCanBeRepeated)
{
    auto* calibration = build<CalibrateLiftingSwitchWizard>();
    std::string const key = calibration->getProcedureKey();
    EXPECT_EQ(key, "CALIBRATE_LIFTING_SWITCH_WIZARD");
    procedures.start(key, "PREPARING");
    EXPECT_EQ(front(), calibration) << "no page before the first step of the table";
    // Rows run in order and give: the step the printer moves to (empty for a further page within
    // the current step), the page type expected in front, a flag that is true on the waiting
    // pages, the text shown, the button pressed and the message the wizard sends for it. The two
    // rows starting at WAIT_FOR_HOME explain one step on two pages.
    expectStepTable(
        key,
        {
            {"WAIT_FOR_HOME", Page(typeid(CancelContinueScreen)), false,
             "Move the lift switch on the side of the print head to point towards you.", "CONTINUE", ""},
            {"", Page(typeid(WizardContinueScreen)), false,
             "Firmly move the print head so that the lift switch fits in the switching bay.", "CONTINUE",
             "HOME"},
            {"FIND_OFFSET", Page(typeid(WizardWaitScreen)), true, "Performing the lift switch procedure.", "",
             ""},
            {"IS_IT_OK", Page(typeid(WizardQuestionScreen)), false,
             "Did the lift switch lower and raise the Hotcart?", "NO", "START_WIZARD"},
            // The printer starts over: the first page is in front again.
            {"WAIT_FOR_HOME", Page(typeid(CancelContinueScreen)), false,
             "Move the lift switch on the side of the print head to point towards you.", "CANCEL", "ABORT"},
            {"IS_IT_OK", Page(typeid(WizardQuestionScreen)), false,
             "Did the lift switch lower and raise the Hotcart?", "YES", "FINISHING_CHAIN"},
            {"FINISHING", Page(typeid(WizardWaitScreen)), true,
             "Moving print head back to the home position.", "", ""},
        });
    // Finishing the procedure hides the wizard and brings back the screen that was in front before
    // it, below.
    procedures.finish(key);
    EXPECT_EQ(front(), below);
}

// The XY calibration from its first question to putting the glass back. The offset pages send
// USER_INPUT with the chosen option, here the stored offset: -01.5 for X and +00.0 for Y.
std::vector<WizardFixture::StepPage> const XY_CALIBRATION{
    {"START", Page(typeid(QuestionScreen)), false,
     "XY calibration takes around 20 minutes. Would you like to proceed?", "YES", "CONTINUE"},
    {"WAIT_SAFE_BED_TEMPERATURE", Page(typeid(WizardWaitForBuildplateScreen)), true,
     "Cooling down build plate:", "SKIP", "SKIP"},
    {"REMOVE_GLASS_PLATE", Page(typeid(WizardContinueScreen)), false,
     "Carefully remove the glass plate without affecting the calibration print.", "CONTINUE", "CONTINUE"},
    {"ANIMATE_X", Page(typeid(WizardAnimatedContinueScreen)), false, "Find the X offset", "CONTINUE",
     "CONTINUE"},
    {"X_OFFSET_INSTRUCTIONS", Page(typeid(WizardContinueScreen)), false,
     "Find the aligned lines labeled X on the printed grid.", "CONTINUE", "CONTINUE"},
    {"X_OFFSET", Page(typeid(WizardAlphaNumericChoice)), false, "Set the X offset", "", "USER_INPUT -01.5"},
    {"ANIMATE_Y", Page(typeid(WizardAnimatedContinueScreen)), false, "Find the Y offset", "CONTINUE",
     "CONTINUE"},
    {"Y_OFFSET_INSTRUCTIONS", Page(typeid(WizardContinueScreen)), false,
     "Find the aligned lines labeled Y on the printed grid.", "CONTINUE", "CONTINUE"},
    {"Y_OFFSET", Page(typeid(WizardAlphaNumericChoice)), false, "Set the Y offset", "", "USER_INPUT +00.0"},
    {"XY_OFFSET_CALIBRATED", Page(typeid(WizardContinueScreen)), false,
     "The XY offset between the current Hotcarts is now calibrated.", "CONTINUE", "CONTINUE"},
    {"PLACE_GLASS_PLATE_BACK", Page(typeid(WizardConfirmScreen)), false,
     "Place the glass plate on the build plate to continue.", "FINISHED", "CONTINUE"},
};

TEST_F(CalibrationWizardsTest, TheXyCalibrationFollowsItsStepsAndOpensOnTheStoredOffsets)
{
    auto* calibration = build<CalibrateXyOffsetWizard>();
    EXPECT_EQ(calibration->getProcedureKey(), "CALIBRATE_XY_AXIS_WIZARD");
    // X is stored as a double and Y as a D-Bus Int32; each must select an option.
    setOffsets("{'X': -1.5, 'Y': dbus.Int32(0)}");
    procedures.start(calibration->getProcedureKey(), "PRINT_CALIBRATION_GRID");
    // The offsets are read when the procedure starts, so both choices hold them before either
    // offset page is shown.
    EXPECT_EQ(calibration->getXChoice()->getInput()->getValue(), "-01.5");
    EXPECT_EQ(calibration->getYChoice()->getInput()->getValue(), "+00.0");
    expectStepTable(calibration->getProcedureKey(), XY_CALIBRATION);
}

TEST_F(CalibrationWizardsTest, NoOnTheXyQuestionGivesUpAndTheQuestionCloses)
{
    auto* calibration = build<CalibrateXyOffsetWizard>();
    procedures.start(calibration->getProcedureKey(), "START");
    // NO on the question aborts the procedure.
    pressButton("NO");
    EXPECT_EQ(messagesTo(calibration->getProcedureKey()), std::vector<std::string>{"'ABORT'"});
    EXPECT_EQ(front(), calibration) << "the question hides itself";
}

TEST_F(CalibrationWizardsTest, TheXyOffsetSettingsOpenOnTheStoredOffsets)
{
    auto* settings = build<XyOffsetSettingsWizard>();
    std::string const key = settings->getProcedureKey();
    EXPECT_EQ(key, "XY_OFFSET_SETTINGS_WIZARD");
    // Both offsets are stored as strings; '2.5', without sign or leading zero, still selects
    // +02.5.
    setOffsets("{'X': '2.5', 'Y': '-00.5'}");
    procedures.start(key, "X_OFFSET");
    EXPECT_EQ(settings->getXChoice()->getCurrentValueLabel()->getText().toUtf8(), "+02.5");
    // Two option steps up from +02.5 reach +03.5, so the options are 0.5 apart; the press on the
    // first row sends that value.
    knob.turn(2 * GuiAlphaNumericInput::FOCUS_POSITIONS_PER_OPTION);
    expectStepTable(
        key,
        {
            {"", Page(typeid(WizardAlphaNumericChoice)), false, "Set the X offset", "", "USER_INPUT +03.5"},
            {"Y_OFFSET", Page(typeid(WizardAlphaNumericChoice)), false, "Set the Y offset", "",
             "USER_INPUT -00.5"},
            {"XY_OFFSET_CALIBRATED", Page(typeid(WizardContinueScreen)), false,
             "The XY offset between the current Hotcarts is now changed.", "CONTINUE", "CONTINUE"},
        });
}

TEST_F(CalibrationWizardsTest, AStoredOffsetSelectsItsOptionAndAnythingElseTheZeroOffset)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // A stored value keeps its option only if it falls on one: numbers, or strings that are wholly
    // a number, from -20 to +20 in steps of 0.5, where 1.504 is near enough to +01.5. Anything
    // else selects +00.0: 1.3 between options, 20.5, -41 or the int -40 outside them, NaN, none, a
    // list or text with units. -0.0 also gives +00.0.
    struct Case
    {
        Variant stored;
        char const* option;
    } const cases[] = {
        {Variant(1.5), "+01.5"},
        {Variant(-1.5), "-01.5"},
        {Variant(std::int32_t(2)), "+02.0"},
        {Variant("1.5"), "+01.5"},
        {Variant("+01.5"), "+01.5"},
        {Variant("-20"), "-20.0"},
        {Variant(20.0), "+20.0"},
        {Variant(1.504), "+01.5"},
        {Variant(-0.0), "+00.0"},
        {Variant(), "+00.0"},
        {Variant(1.3), "+00.0"},
        {Variant(20.5), "+00.0"},
        {Variant(-41.0), "+00.0"},
        {Variant(nan), "+00.0"},
        {Variant("left"), "+00.0"},
        {Variant(""), "+00.0"},
        {Variant("1.5mm"), "+00.0"},
        {Variant(Variant::List{}), "+00.0"},
        {Variant(std::int32_t(-40)), "+00.0"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(WizardXyOffsetChoicesHelper::optionKeyFor(c.stored), c.option) << c.stored.repr();
    }
}

TEST_F(CalibrationWizardsTest, WithoutStoredOffsetsBothChoicesOpenOnZero)
{
    auto* calibration = build<CalibrateXyOffsetWizard>();
    // An answer the choices cannot use ('nonsense', and 3.25, which is not an option) and an empty
    // dictionary both leave the choices at zero.
    for (char const* answer : {"{'X': 'nonsense', 'Y': 3.25}", "{}"}) {
        setOffsets(answer);
        procedures.start(calibration->getProcedureKey(), "X_OFFSET");
        EXPECT_EQ(calibration->getXChoice()->getInput()->getValue(), "+00.0") << answer;
        EXPECT_EQ(calibration->getYChoice()->getInput()->getValue(), "+00.0") << answer;
        // Clears the recorded calls, so the check below sees only the message from the press.
        procedures.clearCalls();
        knob.press();
        EXPECT_EQ(messagesTo(calibration->getProcedureKey()), std::vector<std::string>{"'USER_INPUT +00.0'"})
            << answer;
        // Finishing lets the next round start the procedure afresh.
        procedures.finish(calibration->getProcedureKey());
    }
    // The printer service does not answer at all.
    services.run(printerObject() + ".offsets = None");
    // Whatever is printed to standard output while the procedure starts is captured and discarded;
    // the Y choice must still open on zero.
    testing::internal::CaptureStdout();
    procedures.start(calibration->getProcedureKey(), "Y_OFFSET");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(calibration->getYChoice()->getInput()->getValue(), "+00.0");
}

// Pages of the manual bed levelling, ending with the waits for saving the height and for
// cancelling. The card page after WAIT_MOVE_NEXT_POS_4 has no step name of its own.
std::vector<WizardFixture::StepPage> const MANUAL_LEVELLING{
    {"WAIT_FOR_START", Page(typeid(CancelContinueScreen)), false,
     "Let us go through the process of adjusting your build plate.", "CONTINUE", "START"},
    {"HOME_BED_START", Page(typeid(WizardWaitScreen)), true, "Preparing...", "", ""},
    {"WAIT_MOVE_NEXT_POS_1", Page(typeid(WizardChangeSetting)), false,
     "Rotate the button to move the build plate until it's 1 mm away from the Hotcart.", "", "MOVE_NEXT_POS"},
    {"WAIT_MOVE_NEXT_POS_2", Page(typeid(WizardContinueScreen)), false,
     "Turn the right build plate screw until it's 1 mm away from the Hotcart.", "CONTINUE", "MOVE_NEXT_POS"},
    {"WAIT_MOVE_NEXT_POS_3", Page(typeid(WizardContinueScreen)), false,
     "Turn the left build plate screw until it's 1 mm away from the Hotcart.", "CONTINUE", "MOVE_NEXT_POS"},
    {"WAIT_MOVE_NEXT_POS_4", Page(typeid(InfoScreen)), false,
     "Next we will fine-tune the build plate level using the calibration card.", "CONTINUE", ""},
    {"", Page(typeid(WizardChangeSetting)), false,
     "Move card under the nozzle, adjusting screw until you feel a bit of resistance.", "", "MOVE_NEXT_POS"},
    {"WAIT_MOVE_NEXT_POS_5", Page(typeid(WizardConfirmScreen)), false, "Repeat this for the right corner.",
     "CONFIRM", "MOVE_NEXT_POS"},
    {"WAIT_DONE", Page(typeid(WizardConfirmScreen)), false, "Repeat this for the left corner.", "CONFIRM",
     "DONE"},
    {"SAVE_POSITION", Page(typeid(WizardWaitScreen)), true, "Finding optimal build plate height.", "", ""},
    {"HOME_BED_ABORT", Page(typeid(WizardWaitScreen)), true, "Canceling manual leveling.", "", ""},
};

// The nozzle offset part: an info page, then the card page turned with the knob, then the wait
// while the printer finds the offset.
std::vector<WizardFixture::StepPage> const NOZZLE_OFFSET{
    {"", Page(typeid(InfoScreen)), false, "We will calibrate the Z offset with the calibration card.",
     "CONTINUE", ""},
    {"", Page(typeid(WizardChangeSetting)), false,
     "Move card under the nozzle, rotate the wheel until you feel a bit of resistance.", "", "CONTINUE"},
    {"FIND_OFFSET", Page(typeid(WizardWaitScreen)), true, "Optimizing Z offset.", "", ""},
};

TEST_F(CalibrationWizardsTest, TheManualLevellingShowsThePagesOfItsTwoParts)
{
    auto* levelling = build<ManualLevelBedAndNozzleWizard>();
    EXPECT_EQ(levelling->getProcedureKey(), "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD");
    EXPECT_EQ(levelling->getBedLevelWizard()->getProcedureKey(), "MANUAL_LEVEL_BED_WIZARD");
    EXPECT_EQ(levelling->getNozzleOffsetWizard()->getProcedureKey(), "MANUAL_NOZZLE_OFFSET_WIZARD");
    // The container procedure's pages come only from its two parts, each shown while that part's
    // procedure runs; the container stays in front before, between and after them.
    procedures.start(levelling->getProcedureKey(), "LEVEL_BED");
    EXPECT_EQ(front(), levelling) << "a container without pages of its own";

    procedures.start("MANUAL_LEVEL_BED_WIZARD", "WAIT_FOR_START");
    expectStepTable("MANUAL_LEVEL_BED_WIZARD", MANUAL_LEVELLING);
    procedures.finish("MANUAL_LEVEL_BED_WIZARD");
    EXPECT_EQ(front(), levelling);

    procedures.start("MANUAL_NOZZLE_OFFSET_WIZARD", "MOVE_TO_CARD");
    expectStepTable("MANUAL_NOZZLE_OFFSET_WIZARD", NOZZLE_OFFSET);
    procedures.finish("MANUAL_NOZZLE_OFFSET_WIZARD");
    procedures.finish(levelling->getProcedureKey());
    EXPECT_EQ(front(), below);
}

TEST_F(CalibrationWizardsTest, TheKnobPagesMoveThePlateStepByStepAndSayWhatTheButtonDoes)
{
    auto* levelling = build<ManualLevelBedAndNozzleWizard>();
    procedures.start(levelling->getProcedureKey(), "LEVEL_BED");
    procedures.start("MANUAL_LEVEL_BED_WIZARD", "WAIT_MOVE_NEXT_POS_1");
    EXPECT_EQ(ScreenProbe::labels(front()).back(), "CONTINUE");
    // Each finish of MOVE_BED ends the move in progress, so the next knob turn can start a new
    // one.
    procedures.finish("MOVE_BED");
    knob.turn(1);
    procedures.finish("MOVE_BED");
    knob.turn(-2);
    procedures.next("MANUAL_LEVEL_BED_WIZARD", "WAIT_MOVE_NEXT_POS_4");
    knob.press();
    EXPECT_EQ(ScreenProbe::labels(front()).back(), "CONFIRM");
    procedures.finish("MOVE_BED");
    procedures.start("MANUAL_NOZZLE_OFFSET_WIZARD", "MOVE_TO_CARD");
    knob.press();
    EXPECT_EQ(ScreenProbe::labels(front()).back(), "CONFIRM");
    procedures.finish("MOVE_BED");
    knob.turn(3);
    std::vector<std::string> moves;
    // Keeps only the MOVE_BED starts from all recorded calls, in the order they were made.
    for (std::string const& call : procedures.answers()) {
        if (call.rfind("startProcedure('MOVE_BED'", 0) == 0) {
            moves.push_back(call);
        }
    }
    // The targets are signed steps, not positions. On the bed pages one click is -0.025 with three
    // decimals, so turning 1 gives -0.025 and turning -2 gives 0.050. On the nozzle page one click
    // is -0.01 with two decimals, so 3 clicks give -0.03. Each knob page first sends a zero move
    // when it opens.
    EXPECT_EQ(moves, (std::vector<std::string>{
                         "startProcedure('MOVE_BED', {'target': <'0.000'>})",
                         "startProcedure('MOVE_BED', {'target': <'-0.025'>})",
                         "startProcedure('MOVE_BED', {'target': <'0.050'>})",
                         "startProcedure('MOVE_BED', {'target': <'0.000'>})",
                         "startProcedure('MOVE_BED', {'target': <'0.00'>})",
                         "startProcedure('MOVE_BED', {'target': <'-0.03'>})",
                     }));
}

TEST_F(CalibrationWizardsTest, CancellingTheManualLevellingClosesTheFirstPageAndGivesUp)
{
    auto* levelling = build<ManualBedLevelWizard>();
    procedures.start(levelling->getProcedureKey(), "WAIT_FOR_START");
    // CANCEL on the first page aborts the procedure, and the page hides, leaving the wizard in
    // front.
    pressButton("CANCEL");
    EXPECT_EQ(messagesTo(levelling->getProcedureKey()), std::vector<std::string>{"'ABORT'"});
    EXPECT_EQ(front(), levelling);
}

TEST_F(CalibrationWizardsTest, ActiveLevellingCanBeCancelledAndAsksForTheFrequencyInFront)
{
    auto* levelling = build<AutoLevelBuildplateWizard>();
    EXPECT_EQ(levelling->getProcedureKey(), "AUTO_LEVEL_BED");
    procedures.start(levelling->getProcedureKey(), "PROBING");
    GuiScreen* waiting = front();
    // Active levelling shows one wait page, with a cancel button and a progress bar, through all
    // its steps.
    EXPECT_EQ(std::type_index(typeid(*waiting)), Page(typeid(WizardWaitAbortScreen)));
    EXPECT_EQ(ScreenProbe::labels(waiting).at(0), "Active leveling\nPlease wait...");
    EXPECT_NE(ScreenProbe::progressbar(waiting), nullptr);
    procedures.next(levelling->getProcedureKey(), "HEATING");
    EXPECT_EQ(front(), waiting) << "no step pages";

    // The frequency in force comes from the ALIGN_Z_AXIS procedure's metadata; 'once a week' is
    // the option labelled "Every week", at index 5.
    procedures.setMetaData("ALIGN_Z_AXIS", "{'current': 'once a week'}");
    procedures.start("SET_BED_LEVEL_CORRECTION_MODE_WIZARD", "BED_LEVEL_CORRECTION_MODE");
    EXPECT_EQ(ScreenProbe::labels(front()).at(0),
              "How often do you want the printer to actively level the build plate?");
    pressButton("CONTINUE");
    EXPECT_EQ(ScreenProbe::entries(front()), (std::vector<std::string>{"Always", "After startup", "Automatic",
                                                                       "Never", "Every day", "Every week"}));
    EXPECT_EQ(ScreenProbe::listbox(front())->getSelectedIndex(), 5) << "the frequency in force";
    procedures.clearCalls();
    // Choosing sends the option's key, not its label, to the procedure.
    chooseEntry("Every day");
    EXPECT_EQ(messagesTo("SET_BED_LEVEL_CORRECTION_MODE_WIZARD"), std::vector<std::string>{"'once a day'"});
    EXPECT_EQ(front(), waiting) << "the choice closes at once, before the printer reports its end";

    procedures.finish("SET_BED_LEVEL_CORRECTION_MODE_WIZARD");
    // With the choice gone, CANCEL on the wait page aborts the levelling.
    pressButton("CANCEL");
    EXPECT_EQ(messagesTo(levelling->getProcedureKey()), std::vector<std::string>{"'ABORT'"});
}

TEST_F(CalibrationWizardsTest, NeverNeedsLevelDataAndEveryChoiceClosesEveryWizardOfTheChoice)
{
    // Two choice wizards for the same procedure; both react to its one start.
    auto* other = build<ChooseBedLevelCorrectionModeWizard>();
    auto* choice = build<ChooseBedLevelCorrectionModeWizard>();
    // Keys map to labels, and an unknown key gives an empty label.
    EXPECT_EQ(choice->getTextForOption("at boot").toUtf8(), "After startup");
    EXPECT_EQ(choice->getTextForOption("often").toUtf8(), "");
    procedures.setMetaData("ALIGN_Z_AXIS", "{'current': 'sometimes'}");
    // A value in force that is not an option reads as no option.
    EXPECT_EQ(choice->getCurrentOption(), "");
    std::string const key = choice->getProcedureKey();

    services.run(printerObject() + ".level_data = False");
    procedures.start(key, "BED_LEVEL_CORRECTION_MODE");
    ASSERT_EQ(front()->getParent(), other) << "the one created first is in front";
    pressButton("CONTINUE");
    EXPECT_EQ(ScreenProbe::listbox(front())->getSelectedIndex(), 0)
        << "no frequency in force that is an option";
    procedures.clearCalls();
    // Without level data, "Never" is refused with a message page and nothing is sent; RETURN goes
    // back to the menu.
    chooseEntry("Never");
    EXPECT_EQ(ScreenProbe::labels(front()).at(0),
              "Option not available. Level the build plate at least once.");
    EXPECT_EQ(messagesTo(key), std::vector<std::string>{});
    pressButton("< RETURN");
    EXPECT_EQ(ScreenProbe::entries(front()).at(3), "Never") << "the menu is back";

    services.run(printerObject() + ".level_data = True");
    chooseEntry("Never");
    // "Never" is sent as 'manual', and both wizards close, not only the one in front.
    EXPECT_EQ(messagesTo(key), std::vector<std::string>{"'manual'"});
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(front(), below);
}

TEST_F(CalibrationWizardsTest, GoldenFrameOfTheXAnimation)
{
    auto* calibration = build<CalibrateXyOffsetWizard>();
    procedures.start(calibration->getProcedureKey(), "ANIMATE_X");
    // Into the animation: the frames change with the window's updates.
    Knob::pass(30);
    // Compares the frame in front with the stored image named wizard_xy_calibration_animation.
    EXPECT_GOLDEN_FRAME("wizard_xy_calibration_animation");
}

} // namespace
