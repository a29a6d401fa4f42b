/*
 * Checks MultiPageInfoScreen, which splits its text at each '#pb#' marker into pages and shows one
 * page at a time. A press steps to the next page. On the last page a press runs the default
 * action, which hides a plain screen. Placeholders are filled from getFormattingDataForPage when a
 * page is shown. The tests also cover out-of-range page indexes, the return to the first page when
 * the screen gains the focus or gets a new text, and the fatal error raised when the button
 * callback is replaced.
 */
#include "Menus/Components/MultiPageInfoScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// Returns the screen's first label, which holds the current page.
GuiLabel* labelOf(GuiScreen const* screen)
{
    for (auto const& widget : screen->getWidgets()) {
        if (auto* label = dynamic_cast<GuiLabel*>(widget.get())) {
            return label;
        }
    }
    return nullptr;
}

// Fills "{page}" with the page number and "{temperature}" with a value the
// test sets; counts the default action instead of closing.
class WizardLikeScreen : public MultiPageInfoScreen
{
public:
    using MultiPageInfoScreen::MultiPageInfoScreen;
    // Page numbers count from 1 while indexes count from 0, so index 0 fills '{page}' with 1.
    std::map<std::string, Variant> getFormattingDataForPage(unsigned short pageIndex) override
    {
        return {{"page", Variant(pageIndex + 1)}, {"temperature", Variant(temperature)}};
    }
    void executeDefaultAction() override { ++actions; }

    int temperature = 0;
    int actions = 0;
};

TEST(MultiPageInfoScreenTest, TheButtonStepsThroughThePagesAndThenRunsTheDefaultAction)
{
    WidgetScreen::prepareFontsAndPictures();
    // Empty pieces between or after markers stay as empty pages. So 'One#pb#' has two pages, and
    // an empty text has one empty page.
    struct Case
    {
        char const* name;
        char const* text;
        std::vector<std::string> pages;
    } const cases[] = {
        {"no marker", "Insert the Hotcart.", {"Insert the Hotcart."}},
        {"three pages", "One#pb#Two#pb#Three", {"One", "Two", "Three"}},
        {"an empty page between", "One#pb##pb#Three", {"One", "", "Three"}},
        {"a marker at the end", "One#pb#", {"One", ""}},
        {"an empty text", "", {""}},
    };
    for (auto const& c : cases) {
        GuiScreen* parent = WidgetScreen::showNewScreen();
        auto* screen = new WizardLikeScreen(parent, "", c.text);
        screen->show();
        runFrames();
        std::vector<std::string> shown{labelOf(screen)->getText().toUtf8()};
        // The label changes on each press without a frame. One press fewer than there are pages
        // reaches the last page.
        for (std::size_t i = 1; i < c.pages.size(); ++i) {
            window()->handlePress();
            shown.push_back(labelOf(screen)->getText().toUtf8());
        }
        EXPECT_EQ(shown, c.pages) << c.name;
        EXPECT_EQ(screen->actions, 0) << c.name;
        // On the last page every press runs the default action, and the page stays where it is.
        window()->handlePress();
        window()->handlePress();
        EXPECT_EQ(screen->actions, 2) << c.name << ": once per press after the last page";
        EXPECT_EQ(labelOf(screen)->getText().toUtf8(), c.pages.back()) << c.name;
        parent->hideAll();
    }
}

TEST(MultiPageInfoScreenTest, APlainScreenClosesAfterItsLastPage)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new MultiPageInfoScreen(parent, "", "One#pb#Two");
    screen->show();
    runFrames();
    window()->handleRotate(5);
    runFrames();
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "One") << "the knob does not page";
    // The first press shows page Two. The second press, on the last page, runs the base default
    // action, which hides the screen.
    window()->handlePress();
    EXPECT_TRUE(screen->isVisible());
    window()->handlePress();
    EXPECT_FALSE(screen->isVisible());
}

TEST(MultiPageInfoScreenTest, PlaceholdersAreFilledWhenAPageIsShown)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    // '{missing}' has no entry in the formatting data and comes out empty, so the second page
    // reads 'Page 2'.
    auto* screen =
        new WizardLikeScreen(parent, "HEATING", "Page {page}: {temperature} C#pb#Page {page}{missing}");
    screen->temperature = 210;
    screen->show();
    runFrames();
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Page 1: 210 C");
    window()->handlePress();
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Page 2");
}

TEST(MultiPageInfoScreenTest, AnIndexBeyondTheLastPageKeepsThePageShown)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new WizardLikeScreen(parent, "", "One#pb#Two#pb#Three");
    // Set before the screen is shown, the index takes effect at once and shows page Two.
    screen->setPageIndexAndDisplay(1);
    // With three pages the valid indexes are 0 to 2. Indexes 3, 4 and the largest unsigned short
    // all leave index 1 and its text in place.
    for (unsigned short const index : {3, 4, 65535}) {
        screen->setPageIndexAndDisplay(index);
        EXPECT_EQ(screen->getPageIndex(), 1) << index;
        EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Two") << index;
    }
    screen->setPageIndexAndDisplay(2);
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Three");
}

TEST(MultiPageInfoScreenTest, GainingTheFocusReturnsToTheFirstPageAlsoWhenAChildCloses)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new WizardLikeScreen(parent, "", "One#pb#Two#pb#Three");
    auto* child = new GuiScreen(screen);
    screen->show();
    runFrames();
    window()->handlePress();
    window()->handlePress();
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Three");

    // Showing and closing a child hands the focus back to the screen, which resets it from the
    // third page to the first.
    child->show();
    runFrames();
    child->hideAll();
    runFrames();
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "One");
    EXPECT_EQ(screen->getPageIndex(), 0);

    // A new text starts at its first page.
    window()->handlePress();
    // The press before this had moved to the second page, so the return to the first page comes
    // from setInfoText itself.
    screen->setInfoText("Alpha#pb#Beta");
    EXPECT_EQ(labelOf(screen)->getText().toUtf8(), "Alpha");
}

TEST(MultiPageInfoScreenDeathTest, ReplacingTheButtonCallbackEndsTheProcess)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new MultiPageInfoScreen(parent, "", "One");
    // On this class, setOnButton ends the process with this message instead of replacing the
    // paging action.
    EXPECT_DEATH(screen->setOnButton([] {}),
                 "MultiPageInfoScreen::setOnButton called! Function should not be used");
}

} // namespace
