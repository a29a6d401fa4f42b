#pragma once

#include "Gui/Rectangle.h"

#include <gtest/gtest.h>

class GuiImage;
class GuiScreen;

// What widget tests share: the real fonts and pictures, a screen of their
// own in front, frames drawn by the window, and where on the canvas pixels are.
namespace WidgetScreen {

// Links the host's fonts and the built pictures into the fake device tree
// and opens the fonts.
void prepareFontsAndPictures();
// A new screen below the window's root, shown; hide the previous one first
// when a test makes several.
GuiScreen* showNewScreen();
// Draws frames through the window, as the main loop does.
void runFrames(int count = 1);

// The smallest rectangle holding every pixel of a colour inside an area;
// w and h are 0 when there is none.
Rectangle litBox(Rectangle const& area = Rectangle(0, 0, 128, 64));
Rectangle darkBox(Rectangle const& area);
// Lit pixels outside an area.
int litPixelsOutside(Rectangle const& area);
// Whether the canvas shows the image with its top-left corner at (x, y): its
// ink lit (or dark) and the rest of its area the other way.
::testing::AssertionResult showsImageAt(GuiImage const& image, int x, int y, bool lit);

} // namespace WidgetScreen
