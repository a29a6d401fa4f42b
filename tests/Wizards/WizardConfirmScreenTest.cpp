/*
 * Checks the confirm and continue wizard pages, the animated continue page and the build plate
 * wait page. Texts are split into pages at "#pb#" and filled from the wizard's procedure metadata.
 * The button walks through the text pages and, on the last one, sends the page's message once
 * until a new step report or a new focus. The build plate page shows temperatures from the bed
 * service's properties and signals, a progress bar from the metadata of SET_BED_TEMPERATURE_WAIT,
 * and a button that sends SKIP.
 */
#include "Wizards/WizardConfirmScreen.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiImageSequencer.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Support/GoldenFrame.h"
#include "Support/WidgetScreen.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardAnimatedContinueScreen.h"
#include "Wizards/WizardContinueScreen.h"
#include "Wizards/WizardWaitForBuildplateScreen.h"

#include <string>
#include <vector>

namespace {

using WidgetScreen::runFrames;

class WizardConfirmScreenTest : public WizardFixture
{
protected:
    // First button on the page; at() fails the test when there is none.
    static GuiButton* button(GuiScreen const* page) { return widgetsOf<GuiButton>(page).at(0); }
    // The first label: the text of the page.
    static GuiLabel* text(GuiScreen const* page) { return widgetsOf<GuiLabel>(page).at(0); }
};

TEST_F(WizardConfirmScreenTest, TheButtonPagesThroughTheTextAndThenSendsTheMessageOnce)
{
    // display_hotend_nr is given as a D-Bus integer and fills its placeholder as "2".
    procedures.setMetaData(KEY, "{'display_hotend_nr': dbus.Int32(2)}");
    auto* page = new WizardConfirmScreen(wizard, "First {display_hotend_nr}.#pb#Second.#pb#Third.", "DONE");
    bringForward(page);
    EXPECT_EQ(button(page)->getText().toUtf8(), "CONFIRM");
    struct Press
    {
        char const* shown;
        std::vector<std::string> sent;
    } const presses[] = {
        {"Second.", {}},
        {"Third.", {}},
        {"Third.", {message("DONE")}},
        {"Third.", {message("DONE")}},
    };
    EXPECT_EQ(text(page)->getText().toUtf8(), "First 2.");
    for (auto const& press : presses) {
        // Presses one and two only page through the text; the third, on the last page, sends DONE;
        // the fourth sends nothing more.
        knob.press();
        EXPECT_EQ(text(page)->getText().toUtf8(), press.shown);
        EXPECT_EQ(procedures.answers(), press.sent) << "a second press waits for the next step";
    }
}

TEST_F(WizardConfirmScreenTest, TheNextStepReportOrANewFocusLetsThePageAnswerAgain)
{
    auto* page = new WizardContinueScreen(wizard, "Place the new spool on the spool holder.", "DONE");
    auto* other = new WizardContinueScreen(wizard, "Other.", "CONTINUE");
    wizard->addPage("OTHER", other);
    bringForward(page);
    // A continue page built without a label shows CONTINUE, just as a confirm page shows CONFIRM.
    EXPECT_EQ(button(page)->getText().toUtf8(), "CONTINUE");
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("DONE")});

    // The same page for the next step, without a new focus.
    procedures.next(KEY, STEP);
    // A new report of the same step re-arms the page, so one of these two presses answers.
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), (std::vector<std::string>{message("DONE"), message("DONE")}));

    // Another page in between.
    procedures.next(KEY, "OTHER");
    // Going to another page and back re-arms it too, and one press answers.
    procedures.next(KEY, STEP);
    knob.press();
    EXPECT_EQ(procedures.answers(),
              (std::vector<std::string>{message("DONE"), message("DONE"), message("DONE")}));
}

TEST_F(WizardConfirmScreenTest, ARefusedAnswerCanBeGivenAgain)
{
    auto* page = new WizardConfirmScreen(wizard, "Remove the material spool from the spool holder.", "DONE");
    bringForward(page);
    // The refused DONE is still recorded but leaves the page able to answer; the next press sends
    // DONE again and the third is held.
    procedures.acceptMessages(false);
    knob.press();
    procedures.acceptMessages(true);
    knob.press();
    knob.press();
    EXPECT_EQ(procedures.answers(), (std::vector<std::string>{message("DONE"), message("DONE")}));
}

TEST_F(WizardConfirmScreenTest, EveryTextPageIsFilledFromFreshMetadata)
{
    auto* page =
        new WizardConfirmScreen(wizard, "Hotcart {display_hotend_nr}.#pb#Now {name}.", "DONE", "FINISHED");
    procedures.setMetaData(KEY, "{'display_hotend_nr': dbus.Int32(1), 'name': 'PLA'}");
    bringForward(page);
    // The fourth constructor argument replaces the button label.
    EXPECT_EQ(button(page)->getText().toUtf8(), "FINISHED");
    EXPECT_EQ(text(page)->getText().toUtf8(), "Hotcart 1.");
    // Metadata is read again for each page: a list in place of a text fills the placeholder with
    // nothing, which gives "Now .".
    procedures.setMetaData(KEY, "{'name': ['not', 'a', 'text']}");
    knob.press();
    EXPECT_EQ(text(page)->getText().toUtf8(), "Now .");
}

TEST_F(WizardConfirmScreenTest, TheAnimatedPageRestartsItsAnimationWhenItComesForward)
{
    auto* page = new WizardAnimatedContinueScreen(wizard, "Find the X offset", "CONTINUE");
    auto* other = new WizardContinueScreen(wizard, "Other.", "CONTINUE");
    wizard->addPage("OTHER", other);
    bringForward(page);
    // The sequencer starts at first_error; each image lasts FRAMES_PER_IMAGE frames, so three
    // periods reach fourth_check.
    GuiImageSequencer* sequencer = page->getSequencer();
    EXPECT_EQ(sequencer->getCurrentImageName(), "first_error");
    runFrames(GuiImageSequencer::FRAMES_PER_IMAGE * 3);
    EXPECT_EQ(sequencer->getCurrentImageName(), "fourth_check");
    runFrames(GuiImageSequencer::FRAMES_PER_IMAGE * 8);
    EXPECT_EQ(sequencer->getCurrentImageName(), "first_error") << "it loops";
    runFrames(GuiImageSequencer::FRAMES_PER_IMAGE);
    // After one more period, going away and coming back restarts the animation at the first image.
    procedures.next(KEY, "OTHER");
    procedures.next(KEY, STEP);
    EXPECT_EQ(sequencer->getCurrentImageName(), "first_error");
    EXPECT_EQ(button(page)->getText().toUtf8(), "CONTINUE");
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("CONTINUE")});
    EXPECT_GOLDEN_FRAME("wizard_animated_continue");
}

TEST_F(WizardConfirmScreenTest, TheBuildPlatePageFollowsThePlateAndSkips)
{
    // The bed object's properties are set on the service mock before the page is built, so the
    // first read shows 31°C of 60°C.
    services.run("objects[" + MockService::quote(DBusPrinterBed::PATH) +
                 "].served_properties.update({'current_temperature': dbus.Int32(31), "
                 "'target_temperature': dbus.Int32(60)})");
    procedures.setMetaData("SET_BED_TEMPERATURE_WAIT", "{'progress': 0.25}");
    auto* page = new WizardWaitForBuildplateScreen(wizard, "Waiting for the build plate to heat up.");
    bringForward(page);
    // Text, temperature label and a 5 pixel progress bar share a column 126 wide, each placed
    // lower than the one before.
    EXPECT_EQ(rectOf(text(page)), Rectangle(1, 5, 126, 24));
    EXPECT_EQ(rectOf(page->getTemperatureLabel()), Rectangle(1, 28, 126, 20));
    EXPECT_EQ(rectOf(page->getProgressbar()), Rectangle(1, 43, 126, 5));
    EXPECT_EQ(page->getTemperatureLabel()->getText().toUtf8(), "31\u00B0C/60\u00B0C");
    EXPECT_FLOAT_EQ(page->getProgressbar()->getValue(), 0.25f);
    EXPECT_EQ(button(page)->getText().toUtf8(), "SKIP");

    // A new temperature arrives as a signal; the frames read nothing for it.
    services.emitSignal(DBusPrinterBed::PATH, "propertyChanged", "sv",
                        "['current_temperature', dbus.Int32(45, variant_level=1)]");
    // Signals are delivered until the label changes; the assert stops the test if it never does.
    ASSERT_TRUE(PrivateBus::deliverUntil(
        [page] { return page->getTemperatureLabel()->getText().toUtf8() == "45\u00B0C/60\u00B0C"; }));
    // Calls are cleared so the check counts only what the next half second and 20 frames read: one
    // metadata read, and no bed property read.
    procedures.clearCalls();
    procedures.setMetaData("SET_BED_TEMPERATURE_WAIT", "{'progress': 0.5}");
    time.advance(500);
    runFrames(20);
    EXPECT_FLOAT_EQ(page->getProgressbar()->getValue(), 0.5f);
    EXPECT_EQ(procedures.calls(true),
              std::vector<std::string>{"getProcedureMetaData('SET_BED_TEMPERATURE_WAIT')"});

    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("SKIP")});
    EXPECT_GOLDEN_FRAME("wizard_wait_for_buildplate");
}

TEST_F(WizardConfirmScreenTest, GoldenFrameOfAConfirmPage)
{
    procedures.setMetaData(KEY, "{'display_hotend_nr': dbus.Int32(1)}");
    auto* page = new WizardConfirmScreen(
        wizard, "Click CONFIRM when material is being extruded from Hotcart {display_hotend_nr}.", "DONE");
    bringForward(page);
    EXPECT_GOLDEN_FRAME("wizard_confirm");
}

} // namespace
