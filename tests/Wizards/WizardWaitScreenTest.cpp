/*
 * Checks the waiting pages of a wizard: WizardWaitScreen, its cancellable variant and the
 * cartridge variant. A page fills {display_hotend_nr} in its text from the procedure metadata when
 * it comes forward. When made with progress, it reads the metadata again only after
 * METADATA_MAX_AGE_MS and drives a progress bar from it. The fixture's clock lets tests step time
 * exactly. Below the text a tooltip cycles its dots, and on the cancellable page a CANCEL button
 * takes that place.
 */
#include "Wizards/WizardWaitScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Support/GoldenFrame.h"
#include "Support/WidgetScreen.h"
#include "Support/WizardFixture.h"
#include "Wizards/Wizard.h"
#include "Wizards/WizardWaitAbortScreen.h"
#include "Wizards/WizardWaitForCartridgeScreen.h"

#include <string>
#include <vector>

namespace {

using WidgetScreen::runFrames;

class WizardWaitScreenTest : public WizardFixture
{
protected:
    // Counts the recorded calls whose text begins with getProcedureMetaData(; rfind from position
    // 0 matches only at the start.
    int metadataReads()
    {
        int reads = 0;
        for (auto const& call : procedures.calls(true)) {
            reads += call.rfind("getProcedureMetaData(", 0) == 0 ? 1 : 0;
        }
        return reads;
    }
};

TEST_F(WizardWaitScreenTest, TheTextIsFilledFromTheMetadataWhenThePageComesForward)
{
    // Each case starts and finishes the procedure, so the text is filled anew: Int32 prints as an
    // integer, a double with two decimals (2.00), a string as it is, and a missing key or a list
    // as nothing.
    struct Case
    {
        char const* name;
        char const* metadata;
        char const* text;
    } const cases[] = {
        {"a number", "{'display_hotend_nr': dbus.Int32(2)}", "Unloading material 2."},
        {"a text", "{'display_hotend_nr': 'two'}", "Unloading material two."},
        {"a double", "{'display_hotend_nr': 2.0}", "Unloading material 2.00."},
        {"no such key", "{'progress': 0.5}", "Unloading material ."},
        {"no metadata at all", "{}", "Unloading material ."},
        {"a list", "{'display_hotend_nr': dbus.Array(['1'], signature='s')}", "Unloading material ."},
        {"placeholders of its own stay as they are", "{'display_hotend_nr': '{progress}'}",
         "Unloading material {progress}."},
    };
    // Only the template's own placeholder is replaced; a value that itself holds braces is not
    // expanded again.
    auto* page = new WizardWaitScreen(wizard, "Unloading material {display_hotend_nr}.", true);
    wizard->addPage(STEP, page);
    for (auto const& c : cases) {
        procedures.setMetaData(KEY, c.metadata);
        procedures.start(KEY, STEP);
        EXPECT_EQ(window()->getActiveScreen(), page);
        EXPECT_EQ(page->getInfoLabel()->getText().toUtf8(), c.text) << c.name;
        procedures.finish(KEY);
    }
}

TEST_F(WizardWaitScreenTest, TheBarFollowsTheProgressAndHidesWithoutOne)
{
    auto* page = new WizardWaitScreen(wizard, "Heating Hotcart.", true);
    procedures.setMetaData(KEY, "{'progress': 0.25}");
    bringForward(page);
    GuiProgressbar* bar = page->getProgressbar();
    ASSERT_NE(bar, nullptr);
    // The bar sits below the text at y 43 and is 5 rows high.
    EXPECT_EQ(rectOf(bar), Rectangle(1, 43, 126, 5));

    // Only a number shows the bar; exactly -1.0, a missing key or a text hides it, while -0.99
    // still shows it with its negative value.
    struct Case
    {
        char const* name;
        char const* metadata;
        bool barShown;
        float value;
    } const cases[] = {
        {"a double", "{'progress': 0.75}", true, 0.75f},
        {"an integer", "{'progress': dbus.Int32(1)}", true, 1.0f},
        {"exactly -1", "{'progress': -1.0}", false, 0.0f},
        {"just above -1", "{'progress': -0.99}", true, -0.99f},
        {"absent", "{'display_hotend_nr': dbus.Int32(1)}", false, 0.0f},
        {"a text", "{'progress': '0.5'}", false, 0.0f},
        {"back again", "{'progress': 0.5}", true, 0.5f},
    };
    for (auto const& c : cases) {
        procedures.setMetaData(KEY, c.metadata);
        // Advancing by the maximum age makes the next frame read the new metadata.
        time.advance(WizardWaitScreen::METADATA_MAX_AGE_MS);
        runFrames();
        EXPECT_EQ(bar->isVisible(), c.barShown) << c.name;
        // With the bar, the label spans y 5 to 41, just above the bar; without it, the label grows
        // to 43 rows and ends at y 47, where the bar ended.
        EXPECT_EQ(rectOf(page->getInfoLabel()), Rectangle(1, 5, 126, c.barShown ? 37 : 43)) << c.name;
        if (c.barShown) {
            EXPECT_FLOAT_EQ(bar->getValue(), c.value) << c.name;
            EXPECT_FALSE(bar->isValuelessActivity());
        }
    }
}

TEST_F(WizardWaitScreenTest, TheMetadataIsReadAtMostTwiceASecond)
{
    auto* page = new WizardWaitScreen(wizard, "Loading material {display_hotend_nr}.", true);
    procedures.setMetaData(KEY, "{'progress': 0.1, 'display_hotend_nr': dbus.Int32(1)}");
    bringForward(page);
    EXPECT_FLOAT_EQ(page->getProgressbar()->getValue(), 0.1f);
    // Ten seconds of frames, one every 25 ms.
    for (int frame = 0; frame < 400; ++frame) {
        time.advance(25);
        runFrames();
    }
    // 400 frames of 25 ms make 10000 ms, and 20 reads in that time come to one read per 500 ms.
    EXPECT_EQ(metadataReads(), 20);
    EXPECT_EQ(procedures.calls(), std::vector<std::string>{}) << "and nothing else";
}

TEST_F(WizardWaitScreenTest, APageWithoutProgressNeverPollsAndItsTooltipStandsStill)
{
    auto* page = new WizardWaitScreen(wizard, "Remove all materials from the spool holder.", false);
    bringForward(page);
    // Made with false, the page has no bar and its label takes the full 43 rows.
    EXPECT_EQ(page->getProgressbar(), nullptr);
    EXPECT_EQ(rectOf(page->getInfoLabel()), Rectangle(1, 5, 126, 43));
    for (int frame = 0; frame < 100; ++frame) {
        time.advance(25);
        runFrames();
        // Without progress the tooltip keeps a plain 'Waiting...' instead of the dot cycle.
        EXPECT_EQ(page->getTooltipLabel()->getText().toUtf8(), "Waiting...");
    }
    EXPECT_EQ(procedures.calls(true), std::vector<std::string>{});
}

TEST_F(WizardWaitScreenTest, TheTooltipCountsItsDotsInATwoSecondCycle)
{
    auto* page = new WizardWaitScreen(wizard, "Moving print head.", true);
    bringForward(page);
    EXPECT_EQ(rectOf(page->getTooltipLabel()), Rectangle(1, 51, 126, 12));
    time.set(10000);
    // Each 500 ms adds a dot, up to three, and at 2000 the cycle returns to none; spaces pad the
    // text to the same width at every stage.
    struct Case
    {
        unsigned at;
        char const* text;
    } const cases[] = {
        {0, "Waiting   "},    {499, "Waiting   "},  {500, "Waiting.  "},  {999, "Waiting.  "},
        {1000, "Waiting.. "}, {1500, "Waiting..."}, {1999, "Waiting..."}, {2000, "Waiting   "},
    };
    for (auto const& c : cases) {
        time.set(10000 + c.at);
        runFrames();
        EXPECT_EQ(page->getTooltipLabel()->getText().toUtf8(), c.text) << c.at;
    }
}

TEST_F(WizardWaitScreenTest, ComingForwardAgainEmptiesTheBarAndRefillsTheText)
{
    auto* page = new WizardWaitScreen(wizard, "Heating Hotcart {display_hotend_nr}.", true);
    // A second page on another step, so the procedure can leave STEP and come back.
    auto* other = new WizardWaitScreen(wizard, "Other.", false);
    wizard->addPage("OTHER", other);
    procedures.setMetaData(KEY, "{'progress': 0.9, 'display_hotend_nr': dbus.Int32(1)}");
    bringForward(page);
    EXPECT_FLOAT_EQ(page->getProgressbar()->getValue(), 0.9f);
    procedures.next(KEY, "OTHER");
    // Set while the other page is in front; the first page reads it when it comes forward again.
    procedures.setMetaData(KEY, "{'display_hotend_nr': dbus.Int32(2)}");
    procedures.next(KEY, STEP);
    EXPECT_EQ(page->getInfoLabel()->getText().toUtf8(), "Heating Hotcart 2.");
    EXPECT_FALSE(page->getProgressbar()->isVisible()) << "the fresh metadata has no progress";
    EXPECT_FLOAT_EQ(page->getProgressbar()->getValue(), 0.0f);
}

TEST_F(WizardWaitScreenTest, CancelSendsAbort)
{
    // The cancellable page hides the tooltip and puts a CANCEL button in the tooltip's place, at
    // 1, 51, 126, 12.
    auto* page = new WizardWaitAbortScreen(wizard, "Moving print head.", true);
    bringForward(page);
    EXPECT_FALSE(page->getTooltipLabel()->isVisible());
    EXPECT_EQ(page->getCancelButton()->getText().toUtf8(), "CANCEL");
    EXPECT_EQ(rectOf(page->getCancelButton()), Rectangle(1, 51, 126, 12));
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{}) << "nothing is focused until the knob turns";
    knob.turn(1);
    knob.press();
    EXPECT_EQ(procedures.answers(), std::vector<std::string>{message("ABORT")});
}

TEST_F(WizardWaitScreenTest, TheCartridgePageNamesAWrongCartridge)
{
    // The default text, which stays until a cartridge other than the expected one is detected.
    char const* const text = "Place Hotcart\nMX 0.4 in print head slot 1. You should hear a click.";
    auto* page = new WizardWaitForCartridgeScreen(wizard, text);
    bringForward(page);
    EXPECT_EQ(page->getProgressbar(), nullptr);
    // A detected value other than None, empty, absent or the expected one switches to the
    // replacement text; afterwards nothing detected, or a number, keeps the last text, and a
    // missing expected value leaves the end of the sentence empty.
    struct Case
    {
        char const* name;
        char const* metadata;
        char const* text;
    } const cases[] = {
        {"nothing detected", "{'expected': 'MX 0.4', 'detected': 'None', 'display_hotend_nr': dbus.Int32(1)}",
         text},
        {"empty", "{'expected': 'MX 0.4', 'detected': '', 'display_hotend_nr': dbus.Int32(1)}", text},
        {"absent", "{'expected': 'MX 0.4', 'display_hotend_nr': dbus.Int32(1)}", text},
        {"the expected one",
         "{'expected': 'MX 0.4', 'detected': 'MX 0.4', 'display_hotend_nr': dbus.Int32(1)}", text},
        {"another one", "{'expected': 'MX 0.4', 'detected': 'BB 0.8', 'display_hotend_nr': dbus.Int32(1)}",
         "Print head slot 1 has Hotcart BB 0.8.\nReplace with MX 0.4."},
        {"and then none again keeps the text",
         "{'expected': 'MX 0.4', 'detected': 'None', 'display_hotend_nr': dbus.Int32(1)}",
         "Print head slot 1 has Hotcart BB 0.8.\nReplace with MX 0.4."},
        {"a number where a text belongs", "{'expected': 'MX 0.4', 'detected': dbus.Int32(3)}",
         "Print head slot 1 has Hotcart BB 0.8.\nReplace with MX 0.4."},
        {"nothing expected", "{'detected': 'AA 0.4', 'display_hotend_nr': dbus.Int32(2)}",
         "Print head slot 2 has Hotcart AA 0.4.\nReplace with ."},
    };
    for (auto const& c : cases) {
        procedures.setMetaData(KEY, c.metadata);
        time.advance(WizardWaitScreen::METADATA_MAX_AGE_MS);
        runFrames();
        EXPECT_EQ(page->getInfoLabel()->getText().toUtf8(), c.text) << c.name;
    }
}

TEST_F(WizardWaitScreenTest, GoldenFrameOfAWaitingPageWithProgress)
{
    auto* page = new WizardWaitScreen(wizard, "Heating Hotcart to load material {display_hotend_nr}.", true);
    procedures.setMetaData(KEY, "{'progress': 0.4, 'display_hotend_nr': dbus.Int32(2)}");
    // A fixed clock keeps the tooltip's dot count the same on every run of the golden frame.
    time.set(20600);
    bringForward(page);
    EXPECT_GOLDEN_FRAME("wizard_wait_progress");
}

TEST_F(WizardWaitScreenTest, GoldenFrameOfACancellablePage)
{
    auto* page = new WizardWaitAbortScreen(wizard, "Moving print head.", true);
    bringForward(page);
    // One turn focuses CANCEL, so the frame shows the button focused.
    knob.turn(1);
    EXPECT_GOLDEN_FRAME("wizard_wait_cancel");
}

} // namespace
