/*
 * Checks MultiButtonMenu, a title bar above a list box of entries. It covers the menu's layout and
 * lit title bar, which entry is selected when the menu opens and when a sub-screen it opened
 * closes, and that the selected entry's description is asked for again whenever the menu comes
 * forward. Entries are added either straight to the list box or through addTextEntry and
 * addReturnEntry. The knob is driven through the GuiWindow singleton.
 */
#include "Menus/Components/MultiButtonMenu.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Support/WidgetScreen.h"

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

Rectangle rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

TEST(MultiButtonMenuTest, ATitleAboveAList)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* menu = new MultiButtonMenu(parent);
    // The title bar spans x 0 to 125, and the list box starts below it at x 1 and is 46 rows high.
    // A new menu has no entries.
    EXPECT_EQ(rectOf(menu->getTitleBar()), Rectangle(0, 0, 126, 16));
    EXPECT_EQ(rectOf(menu->getListbox()), Rectangle(1, 16, 126, 46));
    EXPECT_EQ(menu->getListbox()->getNumberOfEntries(), 0);

    menu->setTitle("SYSTEM");
    menu->show();
    runFrames();
    // The title bar is lit across its 126 columns.
    EXPECT_EQ(WidgetScreen::litBox(Rectangle(0, 0, 128, 16)), Rectangle(0, 0, 126, 16));
}

TEST(MultiButtonMenuTest, OpeningSelectsTheFirstEntryAndASubScreenClosingKeepsTheSelection)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* menu = new MultiButtonMenu(parent);
    auto* sub = new GuiScreen(menu);
    for (char const* text : {"Network", "Language", "Build plate"}) {
        menu->getListbox()->addEntry(new GuiListEntryText(text));
    }
    // Only the third entry has a callback, which shows the sub-screen.
    menu->getListbox()->getEntries()[2]->setCallback([sub] { sub->show(); });
    menu->show();
    runFrames();
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 0);

    // Eight knob steps move the selection from the first entry to the third. In the next test,
    // four steps move it one entry.
    GuiWindow::getInstance()->handleRotate(8);
    runFrames();
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 2);
    GuiWindow::getInstance()->handlePress();
    runFrames();
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), sub);
    // Closing the sub-screen brings the menu forward with the selection it had before.
    sub->hideAll();
    runFrames();
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 2) << "back from the sub-screen";

    // Closed and opened again: the first entry.
    menu->hideAll();
    runFrames();
    menu->show();
    runFrames();
    EXPECT_EQ(menu->getListbox()->getSelectedIndex(), 0);
}

} // namespace

TEST(MultiButtonMenuTest, ComingForwardAsksTheSelectedEntryForItsDescriptionAgain)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* menu = new MultiButtonMenu(parent);
    auto* sub = new GuiScreen(menu);
    int asked = 0;
    // The description callback counts its calls and returns the count as text, so the shown
    // description tells which call produced it.
    menu->addTextEntry(
        "Network", ">", [sub] { sub->show(); }, [&asked] { return UnicodeString(++asked); });
    menu->addReturnEntry();
    menu->show();
    runFrames(3);
    EXPECT_EQ(asked, 1) << "once when the menu opens";
    EXPECT_EQ(menu->getListbox()->getDescription().toUtf8(), "1");

    GuiWindow::getInstance()->handlePress();
    runFrames(3);
    EXPECT_EQ(GuiWindow::getInstance()->getActiveScreen(), sub);
    sub->hideAll();
    runFrames(3);
    EXPECT_EQ(asked, 2) << "once when the sub-screen closes";
    EXPECT_EQ(menu->getListbox()->getDescription().toUtf8(), "2");

    // The return entry has no description and closes the menu.
    GuiWindow::getInstance()->handleRotate(4);
    runFrames();
    EXPECT_EQ(menu->getListbox()->getDescription().toUtf8(), "");
    GuiWindow::getInstance()->handlePress();
    runFrames();
    EXPECT_FALSE(menu->isVisible());
}
