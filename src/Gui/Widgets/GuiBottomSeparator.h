#pragma once

#include "GuiLine.h"

// The line between a screen's content and its button row.
class GuiBottomSeparator : public GuiLine
{
public:
    GuiBottomSeparator(GuiScreen* screen, int x0, int y0, int x1, int y1);
};
