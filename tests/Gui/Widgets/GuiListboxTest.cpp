/*
 * Checks GuiListbox: four focus positions per entry, a knob that wraps at both ends, a glide
 * toward the selected entry by the square root of the distance, the description strip below the
 * entries and when it asks again, the slider thumb, how entries draw, presses that run entries,
 * and input that must do no harm. Most tests build a list on a fresh screen, drive it through the
 * window's rotate and press handlers or focusWidget, run frames, and read the canvas, the scroll
 * position or the log a BlockEntry writes. One test feeds input_event records through a FIFO that
 * InputSystem reads.
 */
#include "Gui/Widgets/GuiListbox.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryImage.h"
#include "Gui/Widgets/GuiListEntryReturn.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiSlider.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "InputSystem.h"
#include "Support/CanvasProbe.h"
#include "Support/GoldenFrame.h"
#include "Support/TestClock.h"
#include "Support/TestEnvironment.h"
#include "Support/WidgetScreen.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WidgetScreen::runFrames;
using WidgetScreen::showsImageAt;

// The place menus give their list box, below a title bar.
constexpr Rectangle MENU_RECT{1, 16, 126, 46};

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// An entry of a chosen height that paints itself as a block and notes where
// it was drawn and what happened to it.
class BlockEntry : public GuiListEntry
{
public:
    // The log is not owned and must outlive the entry.
    BlockEntry(int height, std::string name, std::vector<std::string>* log)
        : m_height(height), m_name(std::move(name)), m_log(log)
    {}

    int getHeight() const override { return m_height; }
    // Fills its own height over the given width in the given colour and logs its name, whether it
    // was selected and its top y, so tests can see which entries were drawn and where.
    void draw(bool selected, int x, int y, int width, unsigned char colour) override
    {
        GuiWindow::getInstance()->drawFilledRect(x, y, width, m_height, colour);
        m_log->push_back(m_name + (selected ? " selected at " : " at ") + std::to_string(y));
    }
    void onFocusGained() override { m_log->push_back(m_name + " gained"); }
    void onFocusLost() override { m_log->push_back(m_name + " lost"); }

private:
    int m_height;
    std::string m_name;
    std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

// A list box at MENU_RECT with one text entry per string, in the given order.
GuiListbox* listOfTexts(GuiScreen* screen, std::vector<char const*> const& texts)
{
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    for (char const* text : texts) {
        list->addEntry(new GuiListEntryText(text));
    }
    return list;
}

// Three entries give 12 positions; the value divided by 4 is the selected index, and losing the
// focus selects nothing, -1.
TEST(GuiListboxTest, EachEntrySpansFourFocusPositions)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    GuiListbox* list = listOfTexts(screen, {"one", "two", "three"});
    EXPECT_EQ(list->getFocusSize(), 12);
    int const expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    for (int value = 0; value < 12; ++value) {
        screen->focusWidget(list, value);
        EXPECT_EQ(list->getSelectedIndex(), expected[value]) << value;
    }
    screen->unfocusWidget();
    EXPECT_EQ(list->getSelectedIndex(), -1);
}

TEST(GuiListboxTest, TheKnobMovesTheSelectionAndWrapsAtBothEnds)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    Log log;
    for (char const* name : {"A", "B", "C"}) {
        list->addEntry(new BlockEntry(10, name, &log));
    }
    runFrames();
    struct Step
    {
        int turn;
        int value;
        int selected;
        Log calls;
    } const steps[] = {
        {1, 0, 0, {"A gained"}},
        {1, 1, 0, {"A lost", "A gained"}}, // within the entry: its text restarts
        {3, 4, 1, {"A lost", "B gained"}},
        {8, 0, 0, {"B lost", "A gained"}},   // past the last entry to the first
        {-1, 11, 2, {"A lost", "C gained"}}, // before the first to the last
    };
    // Values wrap modulo 12: 4 + 8 = 12 becomes 0, and 0 - 1 becomes 11. Every change of value,
    // even within one entry, makes the entry lose and regain the focus.
    for (auto const& step : steps) {
        log.clear();
        window()->handleRotate(step.turn);
        EXPECT_EQ(screen->getFocusValue(), step.value) << step.turn;
        EXPECT_EQ(list->getSelectedIndex(), step.selected) << step.turn;
        EXPECT_EQ(log, step.calls) << step.turn;
    }
}

TEST(GuiListboxTest, FocusEntryWithTextFocusesTheMiddleOfThatEntry)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->addEntry(new GuiListEntryText("Network", ">"));
    list->addEntry(new GuiListEntryCheckbox("Developer mode"));
    list->addEntry(new GuiListEntryText("Language", ">"));
    list->addEntry(new GuiListEntryReturn(screen));
    struct Case
    {
        char const* text;
        int value;
        int selected;
    } const cases[] = {
        {"Language", 10, 2},
        {"Network", 2, 0},
        {"Developer mode", 2, 0}, // not a text entry: nothing changes
        {"< Return", 14, 3},
        {"language", 14, 3},
        {"", 14, 3},
    };
    // A match focuses the list at index × 4 + 2: Language, index 2, gets 10, and Return, index 3,
    // gets 14. A checkbox, text that differs in case, or an empty text matches nothing and leaves
    // the focus where it was.
    for (auto const& c : cases) {
        list->focusEntryWithText(c.text);
        EXPECT_EQ(screen->getFocusedWidget(), list) << c.text;
        EXPECT_EQ(screen->getFocusValue(), c.value) << c.text;
        EXPECT_EQ(list->getSelectedIndex(), c.selected) << c.text;
    }
}

TEST(GuiListboxTest, TheListGlidesByTheSquareRootOfTheDistance)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    // (25 - 15) / 2 = 5 above the strip: the first entry centred stands at 0,
    // the third at 0 - 25.
    list->setRect(0, 0, 126, 25);
    Log log;
    list->addEntry(new BlockEntry(10, "A", &log));
    list->addEntry(new BlockEntry(15, "B", &log));
    list->addEntry(new BlockEntry(10, "C", &log));
    screen->focusWidget(list, 0);
    runFrames();
    EXPECT_EQ(list->getScrollPosition(), 0);

    // Value 8 selects C, target -25. Each frame moves by the whole part of the square root of the
    // distance left: 25 gives 5, then 20 gives 4, 16 gives 4, 12 gives 3, 9 gives 3, 6 gives 2, 4
    // gives 2, 2 gives 1 and 1 gives 1, so the list arrives after nine frames and the tenth stays
    // put.
    screen->focusWidget(list, 8);
    std::vector<int> positions;
    for (int frame = 0; frame < 10; ++frame) {
        runFrames();
        positions.push_back(list->getScrollPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{-5, -9, -13, -16, -19, -21, -23, -24, -25, -25}));

    // And back: the same steps the other way.
    screen->focusWidget(list, 0);
    positions.clear();
    for (int frame = 0; frame < 9; ++frame) {
        runFrames();
        positions.push_back(list->getScrollPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{-20, -16, -12, -9, -6, -4, -2, -1, 0}));
}

TEST(GuiListboxTest, AfterClearingTheNextFrameIsEmptyAndTheOneAfterStandsAtTheTarget)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    Log log;
    for (char const* name : {"A", "B", "C", "D", "E"}) {
        list->addEntry(new BlockEntry(10, name, &log));
    }
    screen->focusWidget(list, 16);
    runFrames(20);

    list->clearEntries();
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getScrollPosition(), GuiListbox::NOT_PLACED);
    for (char const* name : {"a", "b", "c", "d", "e"}) {
        list->addEntry(new BlockEntry(10, name, &log));
    }
    // Value 8 selects c, index 2, whose top lies 20 rows into the list.
    screen->focusWidget(list, 8);
    log.clear();
    // The first frame after a clear draws no entry and puts the scroll position straight at its
    // target instead of gliding there.
    runFrames();
    // (46 - 15) / 2 - 20 - 5 = -10.
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(list->getScrollPosition(), -10);
    EXPECT_EQ(CanvasProbe::row(30, 0, 123), std::string(124, '.'));

    runFrames();
    // Tops at -10 + 16 + 10 i; the first ends where the list box begins.
    EXPECT_EQ(log, (Log{"b at 16", "c selected at 26", "d at 36", "e at 46"}));
    EXPECT_EQ(list->getScrollPosition(), -10);
}

// With nothing selected after a clear, the list is placed so that its first entry starts at the
// list box's top, y 16.
TEST(GuiListboxTest, NothingSelectedAfterClearingShowsTheListFromItsTop)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    Log log;
    list->addEntry(new BlockEntry(10, "A", &log));
    list->clearEntries();
    list->addEntry(new BlockEntry(10, "a", &log));
    list->addEntry(new BlockEntry(10, "b", &log));
    runFrames(2);
    EXPECT_EQ(log, (Log{"a at 16", "b at 26"}));
}

TEST(GuiListboxTest, ASelectionBeyondTheEndIsPulledBackToTheLastEntry)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    GuiListbox* list = listOfTexts(screen, {"one", "two", "three"});
    auto* last = dynamic_cast<GuiListEntryText*>(list->getEntries()[2].get());
    last->setMetaDataFunction([] { return UnicodeString("the third"); });
    // Value 40 points past the 12 positions of three entries: the index reads 40 / 4 = 10 until a
    // frame pulls it back to 2, and that entry's description then shows centred in the strip at y
    // 51.
    screen->focusWidget(list, 40);
    EXPECT_EQ(list->getSelectedIndex(), 10);
    runFrames();
    EXPECT_EQ(list->getSelectedIndex(), 2);
    GuiTextImage const description("the third", 1000, GuiTextImage::CENTER);
    EXPECT_TRUE(showsImageAt(description, (126 - description.getWidth()) / 2 + 2, 51, true));
}

TEST(GuiListboxTest, TheDescriptionFollowsTheSelectedEntryAndRestartsWhenItChanges)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    GuiListbox* list = listOfTexts(screen, {"one", "two"});
    // 30 characters: 180 pixels in a strip of 126.
    UnicodeString description("Nozzle 0.4 mm, PLA, 215 C idle");
    list->getEntries()[0]->setMetaDataFunction([&description] { return description; });
    list->getEntries()[1]->setMetaDataFunction([] { return UnicodeString("short"); });
    runFrames();
    // No entry selected: the strip is empty below its line.
    EXPECT_EQ(CanvasProbe::row(49), "." + std::string(126, '#') + ".");
    // Rows 50 to 63 below the line stay dark.
    EXPECT_EQ(WidgetScreen::litBox(Rectangle(0, 50, 128, 14)).w, 0);

    // The first step selects entry 0 and with it the 180-pixel description.
    window()->handleRotate(1);
    runFrames();
    GuiTextImage const start(description, 1000, GuiTextImage::LEFT);
    // Wider than the strip: it starts at the left, 2 pixels in.
    Rectangle const strip(1, 50, 126, 14);
    EXPECT_EQ(WidgetScreen::litBox(strip).x, WidgetScreen::litBox(Rectangle(0, 0, 1, 1)).x + 3);
    std::string const firstRow = CanvasProbe::row(53);
    runFrames(30);
    std::string const scrolled = CanvasProbe::row(53);
    // After scrolling, column c shows what column c + 1 showed before, over 120 columns.
    EXPECT_EQ(scrolled.substr(1, 120), firstRow.substr(2, 120)) << "a pixel to the left after 30 frames";

    // A new description restarts at its beginning.
    description = "Nozzle 0.4 mm, PLA, 216 C idle";
    runFrames();
    // The first 60 columns match the first frame again, so the changed text starts over from the
    // left.
    EXPECT_EQ(CanvasProbe::row(53).substr(0, 60), firstRow.substr(0, 60));

    // The other entry's short description is centred.
    window()->handleRotate(4);
    runFrames();
    GuiTextImage const shortText("short", 1000, GuiTextImage::CENTER);
    // "short" is 30 pixels wide: (126 - 30) / 2 + 2 = 50.
    EXPECT_TRUE(showsImageAt(shortText, (126 - 30) / 2 + 2, 51, true));
}

TEST(GuiListboxTest, ADescriptionWithAMaximumAgeIsAskedWhenSelectedRefreshedOrThatOld)
{
    WidgetScreen::prepareFontsAndPictures();
    // The clock that descriptions are aged by; advance moves it without waiting.
    TestClock time;
    struct Step
    {
        char const* what;
        std::function<void(GuiListbox*)> action;
        // How often each entry's description was asked for by then.
        std::vector<int> asked;
    } const steps[] = {
        {"selected", [](GuiListbox*) { window()->handleRotate(1); }, {1, 0, 0}},
        {"frames at rest", [](GuiListbox*) {}, {1, 0, 0}},
        {"an hour later", [&time](GuiListbox*) { time.advance(3600000); }, {1, 0, 0}},
        {"told that it changed", [](GuiListbox* list) { list->refreshDescription(); }, {2, 0, 0}},
        {"a knob step within the entry", [](GuiListbox*) { window()->handleRotate(1); }, {3, 0, 0}},
        {"the second selected", [](GuiListbox*) { window()->handleRotate(4); }, {3, 1, 0}},
        {"499 ms later", [&time](GuiListbox*) { time.advance(499); }, {3, 1, 0}},
        {"500 ms later", [&time](GuiListbox*) { time.advance(1); }, {3, 2, 0}},
        {"the third selected", [](GuiListbox*) { window()->handleRotate(4); }, {3, 2, 1}},
        {"a frame later", [](GuiListbox*) {}, {3, 2, 2}},
        {"the first again", [](GuiListbox*) { window()->handleRotate(4); }, {4, 2, 2}},
        {"the list box loses and regains the focus",
         [](GuiListbox* list) {
             list->getScreen()->unfocusWidget();
             list->getScreen()->focusWidget(list, 0);
         },
         {5, 2, 2}},
    };
    GuiScreen* screen = WidgetScreen::showNewScreen();
    GuiListbox* list = listOfTexts(screen, {"when selected", "twice a second", "every frame"});
    std::vector<int> asked(3, 0);
    // Entry 0 is asked again only when selected or refreshed, entry 1 also once its answer is 500
    // ms old, and entry 2 on every frame while selected, which is why "a frame later" raises only
    // its count.
    std::uint64_t const ages[] = {GuiListEntry::WHEN_SELECTED, 500, GuiListEntry::EVERY_FRAME};
    for (std::size_t i = 0; i < 3; ++i) {
        list->getEntries()[i]->setMetaDataFunction(
            [&asked, i] {
                ++asked[i];
                return UnicodeString("asked ") + UnicodeString(asked[i]);
            },
            ages[i]);
    }
    runFrames();
    for (auto const& step : steps) {
        step.action(list);
        runFrames();
        EXPECT_EQ(asked, step.asked) << step.what;
        // After every step the shown description is the newest answer of the selected entry.
        int const selected = list->getSelectedIndex();
        EXPECT_EQ(list->getDescription().toUtf8(),
                  "asked " + std::to_string(asked[static_cast<std::size_t>(selected)]))
            << step.what;
    }
}

TEST(GuiListboxTest, TheSliderShowsOnlyForMoreEntriesThanTheVisibleChoices)
{
    WidgetScreen::prepareFontsAndPictures();
    struct Case
    {
        char const* name;
        int entries;
        int selected;
        int maximumVisible;
        bool enabled;
        char const* thumb; // column 126, rows 16 to 48
    } const cases[] = {
        {"three entries", 3, 0, 3, true, "................................."},
        {"four entries, first", 4, 0, 3, true, "########################........."},
        {"six entries, first", 6, 0, 3, true, "################................."},
        {"six entries, last", 6, 5, 3, true, "................################."},
        {"disabled", 6, 0, 3, false, "................................."},
        {"more visible choices", 6, 0, 6, true, "................................."},
        {"one entry, none visible", 1, 0, 0, true, "#####............................"},
    };
    // The track is 32 rows, 16 to 47, and the thumb is the visible choices divided by the entries
    // of it, placed by the selected index: 3 / 4 gives 24 rows, 3 / 6 gives 16, and the last of
    // six sits at rows 32 to 47. With 0 visible of 1 the thumb is still 5 rows. There is no thumb
    // when the entries do not exceed the visible choices or the slider is disabled.
    for (auto const& c : cases) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* list = new GuiListbox(screen);
        list->setRect(MENU_RECT);
        list->setMaximumVisibleChoices(c.maximumVisible);
        if (!c.enabled) {
            list->disableSlider();
        }
        for (int i = 0; i < c.entries; ++i) {
            list->addEntry(new GuiListEntryText("entry"));
        }
        // Four focus positions per entry, so this selects the case's entry.
        screen->focusWidget(list, c.selected * 4);
        runFrames(2);
        EXPECT_EQ(CanvasProbe::column(126, 16, 48), c.thumb) << c.name;
        if (list->isSliderVisible()) {
            EXPECT_EQ(CanvasProbe::column(125, 16, 48), c.thumb) << c.name;
        }
        // Without a slider the selected entry's bar reaches column 124; with one, that column
        // stays dark.
        EXPECT_EQ(CanvasProbe::column(124, 16, 48).find('#') == std::string::npos, list->isSliderVisible())
            << c.name << ": a free column between the entries and the thumb";
        // The screen never draws the slider by itself.
        auto* slider = dynamic_cast<GuiSlider*>(screen->getWidgets()[1].get());
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->isVisible()) << c.name;
        list->setVisible(false);
        runFrames();
        EXPECT_EQ(CanvasProbe::litPixels(), std::vector<std::string>{})
            << c.name << ": hidden, no stray thumb";
        screen->hideAll();
    }
}

TEST(GuiListboxTest, EntriesDrawTheirTextsBoxesAndPictures)
{
    WidgetScreen::prepareFontsAndPictures();
    runFrames();
    GuiTextImage const network("Network", 1000, GuiTextImage::LEFT);
    GuiTextImage const arrow(">", 1000, GuiTextImage::RIGHT);

    // A text entry is 10 rows high: its text starts 2 columns in, its value is set against the
    // right edge, and selecting it lights the whole row with dark text on it.
    GuiListEntryText text("Network", ">");
    EXPECT_EQ(text.getHeight(), 10);
    window()->clear();
    text.draw(false, 10, 20, 100, 255);
    EXPECT_TRUE(showsImageAt(network, 12, 20, true));
    EXPECT_TRUE(showsImageAt(arrow, 110 - 6, 20, true));
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(10, 20, 100, 10)), 0);
    window()->clear();
    text.draw(true, 10, 20, 100, 255);
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(10, 20, 100, 10));
    EXPECT_TRUE(showsImageAt(network, 12, 20, false));
    EXPECT_TRUE(showsImageAt(arrow, 110 - 6, 20, false));

    GuiListEntryCheckbox box("Developer mode");
    EXPECT_EQ(box.getHeight(), 10);
    window()->clear();
    box.draw(false, 10, 20, 100, 255);
    // The box: an outline of 8 x 8 one pixel inside the last 10 columns.
    EXPECT_EQ(CanvasProbe::row(21, 100, 109), ".########.");
    EXPECT_EQ(CanvasProbe::row(24, 100, 109), ".#......#.");
    // Checking adds a mark inside the outline; drawing the entry selected also lights the bar from
    // column 10 to 99 beside the box.
    box.setValue(true);
    window()->clear();
    box.draw(true, 10, 20, 100, 255);
    EXPECT_EQ(CanvasProbe::row(21, 100, 109), ".########.");
    EXPECT_EQ(CanvasProbe::row(22, 100, 109), ".##....##.");
    EXPECT_EQ(CanvasProbe::row(24, 100, 109), ".#..##..#.");
    EXPECT_EQ(CanvasProbe::row(20, 10, 99), std::string(90, '#')) << "the selected text's bar";

    GuiListEntryImage picture("certificates/fcc_usa.png");
    GuiImage const fcc("certificates/fcc_usa.png");
    // An image entry is as tall as its picture; selected, it shows the picture inverted on a lit
    // box of the full width.
    EXPECT_EQ(picture.getHeight(), fcc.getHeight());
    window()->clear();
    picture.draw(false, 10, 20, 100, 255);
    EXPECT_TRUE(showsImageAt(fcc, 10, 20, true));
    window()->clear();
    picture.draw(true, 10, 20, 100, 255);
    EXPECT_TRUE(showsImageAt(fcc, 10, 20, false));
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(10, 20, 100, fcc.getHeight()));
}

TEST(GuiListboxTest, APressRunsTheSelectedEntry)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* menu = new GuiScreen(parent);
    menu->show();
    auto* list = new GuiListbox(menu);
    Log log;
    auto* text = new GuiListEntryText("Network");
    text->setCallback([&log] { log.push_back("network"); });
    auto* box = new GuiListEntryCheckbox("Developer mode");
    box->setCheckCallback([&log](bool on) { log.push_back(on ? "on" : "off"); });
    // An entry that rebuilds the list it belongs to, as menus do.
    auto* rebuild = new GuiListEntryText("Refresh");
    rebuild->setCallback([list, &log] {
        list->clearEntries();
        list->addEntry(new GuiListEntryText("fresh"));
        log.push_back("rebuilt");
    });
    list->addEntry(text);
    list->addEntry(box);
    list->addEntry(rebuild);
    list->addEntry(new GuiListEntryReturn(menu));
    runFrames();

    // Nothing selected: nothing runs.
    window()->handlePress();
    // The first step selects Network at value 0 and the press runs its callback; four more steps
    // reach the checkbox, whose presses turn it on, then off.
    window()->handleRotate(1);
    window()->handlePress();
    window()->handleRotate(4);
    window()->handlePress();
    EXPECT_TRUE(box->getValue());
    window()->handlePress();
    EXPECT_FALSE(box->getValue());
    // setValue changes the box without calling the check callback, as the log below shows.
    box->setValue(true);
    // Eight steps from value 4 reach 12, the return entry.
    window()->handleRotate(8);
    // The return entry closes the menu; the focus goes back to its parent.
    window()->handlePress();
    EXPECT_FALSE(menu->isVisible());
    runFrames();
    EXPECT_EQ(window()->getActiveScreen(), parent);
    EXPECT_EQ(log, (Log{"network", "on", "off"}));

    menu->show();
    runFrames();
    // Four steps back land on Refresh, index 2.
    window()->handleRotate(-4);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // Refresh clears the list from inside its own callback and adds one entry; the frames after it
    // draw the rebuilt list.
    window()->handlePress();
    EXPECT_EQ(log.back(), "rebuilt");
    EXPECT_EQ(list->getNumberOfEntries(), 1);
    runFrames(2);
}

TEST(GuiListboxTest, EmptyListsAndEmptyEntriesDoNoHarm)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    runFrames();
    // No entries give 0 focus positions, so the knob finds nothing to focus and the press runs
    // nothing.
    EXPECT_EQ(list->getFocusSize(), 0);
    window()->handleRotate(3);
    window()->handlePress();
    runFrames();
    EXPECT_EQ(screen->getFocusedWidget(), nullptr);
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(1, 49, 126, 1)) << "only the strip's line";

    // One entry: the knob wraps onto it; no slider.
    list->addEntry(new GuiListEntryText("only"));
    window()->handleRotate(1);
    // Four steps from value 0 wrap back to 0 in a list of only four positions.
    window()->handleRotate(4);
    runFrames();
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_FALSE(list->isSliderVisible());

    // Entries with empty texts are 0 high; a box too low for its outline.
    list->addEntry(new GuiListEntryText(""));
    list->addEntry(new GuiListEntryText("", ""));
    list->addEntry(new GuiListEntryCheckbox(""));
    list->addEntry(new GuiListEntryImage("missing.png"));
    // Twenty-four rounds of a step and a press visit all 20 positions of the five entries,
    // pressing the empty texts, the empty checkbox and the image whose file is missing.
    for (int step = 0; step < 24; ++step) {
        window()->handleRotate(1);
        window()->handlePress();
        runFrames();
    }
    list->clearEntries();
    runFrames(2);
}

TEST(GuiListboxTest, EntriesStayInsideTheListBox)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    UnicodeString const wide = UnicodeString("W") * 60;
    for (int i = 0; i < 8; ++i) {
        // 60 W's are far wider than the 126-column list; even entries carry a short value, odd
        // ones a second wide text, and each has a wide description.
        auto* entry = new GuiListEntryText(wide, i % 2 == 0 ? UnicodeString("value") : wide);
        entry->setMetaDataFunction([wide] { return wide; });
        list->addEntry(entry);
    }
    // The fourth selected: the second entry stands partly above the list box.
    screen->focusWidget(list, 12);
    // 200 frames let the glide settle. The thumb then covers 3 / 8 of 32 = 12 rows, placed (32 -
    // 12) × 3 / 7, about 8 rows down.
    runFrames(200);
    // Entry 3 has its top at 30 and is 10 rows high: 15 - 30 - 5 = -20.
    EXPECT_EQ(list->getScrollPosition(), 15 - 30 - 5);
    // Rows 16 to 63 hold the list and its description strip; nothing may light outside them.
    EXPECT_EQ(WidgetScreen::litPixelsOutside(Rectangle(1, 16, 126, 48)), 0);
    // A thumb of 3 / 8 of 32 rows, 3 / 7 of the way down.
    EXPECT_EQ(CanvasProbe::column(125, 16, 48), "........############.............");
}

TEST(GuiListboxTest, ALongListOfMixedHeightsDrawsOnlyTheEntriesInView)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    Log log;
    // Heights 10, 11, 12, 13, 10, ... so every entry starts somewhere else.
    std::vector<int> tops;
    int top = 0;
    // Heights cycle through 10, 11, 12 and 13, and tops holds each entry's running start.
    for (int i = 0; i < 10000; ++i) {
        tops.push_back(top);
        top += 10 + i % 4;
        list->addEntry(new BlockEntry(10 + i % 4, std::to_string(i), &log));
    }
    struct Case
    {
        int selected;
        Log drawn;
    } const cases[] = {
        // The selected entry centred above the description strip; an entry
        // ending at the list box's top edge is not drawn.
        {0, {"0 selected at 26", "1 at 36", "2 at 47", "3 at 59"}},
        {5000, {"4999 at 13", "5000 selected at 26", "5001 at 36", "5002 at 47", "5003 at 59"}},
        {9999, {"9998 at 13", "9999 selected at 25"}},
    };
    for (auto const& c : cases) {
        screen->focusWidget(list, c.selected * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        // Jumping straight to the target skips the glide, so the scroll position is 15 - top -
        // height / 2 at once.
        list->instantScrollToSelectedEntry();
        runFrames(2);
        // For 9999, 9999 % 4 = 3 gives 13 rows, so it is drawn at 16 + 15 - 6 = 25, with 9998 (12
        // rows) above it at 13 and nothing below. For 0 the scroll is 10, so entries 0 to 3 stand
        // at 26, 36, 47 and 59 as their heights add up.
        int const height = 10 + c.selected % 4;
        EXPECT_EQ(list->getScrollPosition(), 15 - tops[static_cast<std::size_t>(c.selected)] - height / 2);
        log.clear();
        runFrames();
        Log drawn;
        // Only the draw lines are kept, not the focus gained or lost lines.
        for (auto const& line : log) {
            if (line.find(" at ") != std::string::npos) {
                drawn.push_back(line);
            }
        }
        EXPECT_EQ(drawn, c.drawn) << c.selected;
    }
}

// The knob as the kernel reports it: a FIFO in the fake /dev/input.
class FakeKnob
{
public:
    // Makes a FIFO named event0 in the test environment's input directory and opens it for reading
    // and writing without blocking, so writes succeed even before InputSystem has it open.
    FakeKnob() : m_path(TestEnvironment::hostPath(std::string(InputSystem::INPUT_DIRECTORY) + "/event0"))
    {
        EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
        m_descriptor = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    }
    ~FakeKnob() { close(m_descriptor); }
    FakeKnob(FakeKnob const&) = delete;
    FakeKnob& operator=(FakeKnob const&) = delete;

    // Writes one zeroed input_event with the given type, code and value; a short write fails the
    // test.
    void send(unsigned short type, unsigned short code, int value)
    {
        input_event record;
        std::memset(&record, 0, sizeof(record));
        record.type = type;
        record.code = code;
        record.value = value;
        ASSERT_EQ(write(m_descriptor, &record, sizeof(record)), static_cast<ssize_t>(sizeof(record)));
    }
    // A turn is a relative Y movement of 20 per step.
    void turn(int steps) { send(EV_REL, REL_Y, steps * 20); }
    // A press is the Enter key going down, then up.
    void press()
    {
        send(EV_KEY, KEY_ENTER, 1);
        send(EV_KEY, KEY_ENTER, 0);
    }

private:
    std::string m_path;
    int m_descriptor = -1;
};

// One pass of the main loop.
void mainLoopPass()
{
    // Pending input is read first, so the window's update in the same pass already reflects it.
    InputSystem::getInstance()->update();
    window()->update();
}

TEST(GuiListboxTest, TheRealKnobSelectsAndPresses)
{
    WidgetScreen::prepareFontsAndPictures();
    FakeKnob knob;
    GuiScreen* screen = WidgetScreen::showNewScreen();
    GuiListbox* list = listOfTexts(screen, {"one", "two", "three"});
    Log log;
    list->getEntries()[2]->setCallback([&log] { log.push_back("three"); });
    mainLoopPass();
    // The first turn only lands on the list; eight more steps take the value from 0 to 8, which is
    // entry 2.
    knob.turn(1);
    mainLoopPass();
    knob.turn(8);
    mainLoopPass();
    EXPECT_EQ(list->getSelectedIndex(), 2);
    knob.press();
    mainLoopPass();
    EXPECT_EQ(log, Log{"three"});
}

TEST(GuiListboxTest, GoldenMenuWithTitleIconSliderAndDescription)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    // The title starts empty and gets its text and icon only after the list box exists.
    auto* title = new GuiTitleBar(screen, "");
    title->setSize(126, 16);
    auto* list = new GuiListbox(screen);
    list->setRect(MENU_RECT);
    title->setText("SYSTEM");
    title->setImage("icon_system.png");
    auto* network = new GuiListEntryText("Network", ">");
    network->setMetaDataFunction([] { return UnicodeString("Wireless, connected"); });
    auto* language = new GuiListEntryText("Language", ">");
    language->setMetaDataFunction([] { return UnicodeString("English"); });
    auto* developer = new GuiListEntryCheckbox("Developer mode");
    developer->setValue(true);
    list->addEntry(network);
    list->addEntry(language);
    list->addEntry(developer);
    list->addEntry(new GuiListEntryText("Maintenance", ">"));
    list->addEntry(new GuiListEntryReturn(screen));
    screen->focusWidget(list, 0);
    runFrames();
    // Four steps from value 0 select Language; 20 frames let the glide and the description settle
    // before the frame is compared.
    window()->handleRotate(4);
    runFrames(20);
    EXPECT_GOLDEN_FRAME("menu_title_icon_slider_description");
}

} // namespace
