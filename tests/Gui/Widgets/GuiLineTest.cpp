/*
 * Checks that a GuiLine from (4, 2) to (0, 0) lights two pixels per row stepping down to the
 * right, and that a bottom separator from (1, 49) to (126, 49) lights exactly those 126 pixels of
 * row 49.
 */
#include "Gui/Widgets/GuiLine.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Support/CanvasProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiLineTest, DrawsFromStartToEndPoint)
{
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    screen->show();
    new GuiLine(screen, Point{4, 2}, Point{0, 0});
    new GuiBottomSeparator(screen, 1, 49, 126, 49);
    GuiWindow::getInstance()->update();
    EXPECT_EQ(CanvasProbe::row(0, 0, 5), "##....");
    EXPECT_EQ(CanvasProbe::row(1, 0, 5), "..##..");
    EXPECT_EQ(CanvasProbe::row(2, 0, 5), "....#.");
    EXPECT_EQ(CanvasProbe::row(49), "." + std::string(126, '#') + ".");
}

} // namespace
