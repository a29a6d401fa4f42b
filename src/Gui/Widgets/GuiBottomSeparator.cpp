/*
 * Builds the separator as a line from (x0, y0) to (x1, y1).
 */
#include "GuiBottomSeparator.h"

GuiBottomSeparator::GuiBottomSeparator(GuiScreen* screen, int x0, int y0, int x1, int y1)
    : GuiLine(screen, Point{x0, y0}, Point{x1, y1})
{}
