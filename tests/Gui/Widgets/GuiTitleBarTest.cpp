/*
 * Checks where GuiTitleBar puts its lit background, icon and title text, using the WidgetScreen
 * helpers to load fonts and pictures, show a fresh screen and run frames before reading the
 * canvas. The expectations require the following: the bar lights its rectangle only while it has
 * text, and text with no icon is centred. With an icon, the text follows it with their bottoms
 * aligned, and an icon that fails to load leaves a one-pixel-wide gap before the text. An overlong
 * title stays within the bar's rectangle.
 */
#include "Gui/Widgets/GuiTitleBar.h"

#include "Gui/GuiImage.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiTextImage.h"
#include "Gui/GuiWindow.h"
#include "Support/CanvasProbe.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;
using WidgetScreen::showsImageAt;

TEST(GuiTitleBarTest, AnEmptyTitleDrawsNothing)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* bar = new GuiTitleBar(screen, "");
    bar->setImage("icon_system.png");
    runFrames();
    // With an empty title nothing is lit at all, not even the icon.
    EXPECT_EQ(CanvasProbe::litPixels(), std::vector<std::string>{});

    bar->setText("SYSTEM");
    runFrames();
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(0, 0, 128, 16));
    bar->setText("");
    runFrames();
    EXPECT_EQ(CanvasProbe::litPixels(), std::vector<std::string>{});
}

TEST(GuiTitleBarTest, WithoutIconTheTitleIsCentredDarkOnLit)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* bar = new GuiTitleBar(screen, "Build plate");
    runFrames();
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(0, 0, 128, 16));
    // (64 - 66 / 2, 8 - 10 / 2)
    EXPECT_TRUE(showsImageAt(GuiTextImage("Build plate", 126, GuiTextImage::CENTER), 31, 3, false));

    // A menu's title bar, resized before its text is set.
    bar->setSize(126, 16);
    // Setting the size before the text still centres the text on the new 126-pixel width.
    bar->setText("Language selection");
    runFrames();
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(0, 0, 126, 16));
    EXPECT_TRUE(
        showsImageAt(GuiTextImage("Language selection", 124, GuiTextImage::CENTER), 63 - 54, 3, false));
}

TEST(GuiTitleBarTest, WithAnIconTheTitleStandsBesideItOnTheSameBottomLine)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* bar = new GuiTitleBar(screen, "SYSTEM");
    bar->setImage("icon_system.png");
    runFrames();
    GuiImage const icon("icon_system.png");
    ASSERT_EQ(icon.getHeight(), 11);
    // Margin (16 - 10) / 2 = 3; the text's bottom on the icon's bottom, row 13.
    EXPECT_TRUE(showsImageAt(icon, 3, 3, false));
    // Text x is the margin, the icon, then another 3-pixel gap. Text y is 4, so its 10 rows end on
    // row 13 together with the icon's 11 rows from row 3.
    EXPECT_TRUE(showsImageAt(GuiTextImage("SYSTEM", 1000, GuiTextImage::LEFT), 3 + 11 + 3, 4, false));
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(0, 0, 128, 16));
}

TEST(GuiTitleBarTest, AnIconThatCannotBeLoadedLeavesTheTitleInTheBar)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* screen = WidgetScreen::showNewScreen();
    auto* bar = new GuiTitleBar(screen, "SYSTEM");
    // Anything the failed load prints to stderr is captured and discarded.
    testing::internal::CaptureStderr();
    bar->setImage("no_such_icon.png");
    testing::internal::GetCapturedStderr();
    runFrames();
    // The one-pixel stand-in at the margin, then the text on the margin's row.
    EXPECT_TRUE(showsImageAt(GuiTextImage("SYSTEM", 1000, GuiTextImage::LEFT), 3 + 1 + 3, 3, false));
    EXPECT_EQ(WidgetScreen::litBox(), Rectangle(0, 0, 128, 16));
}

TEST(GuiTitleBarTest, ALongTitleStaysInsideTheBar)
{
    WidgetScreen::prepareFontsAndPictures();
    UnicodeString const longTitle = UnicodeString("Material and hot end settings ") * 4;
    for (bool icon : {false, true}) {
        GuiScreen* screen = WidgetScreen::showNewScreen();
        auto* bar = new GuiTitleBar(screen, longTitle);
        if (icon) {
            bar->setImage("icon_material.png");
        }
        bar->setRect(10, 20, 60, 16);
        runFrames();
        // The bounding box of lit pixels must equal the rectangle exactly. The long text, and the
        // icon when present, must not light anything outside 60 x 16 at (10, 20), while the bar is
        // still lit to its edges.
        EXPECT_EQ(WidgetScreen::litBox(), Rectangle(10, 20, 60, 16)) << icon;
        screen->hideAll();
    }
}

} // namespace
