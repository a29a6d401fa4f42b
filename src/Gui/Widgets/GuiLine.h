#pragma once

#include "Gui/GuiWidget.h"

// A lit line. Its rectangle holds the start point and the offset to the end point.
class GuiLine : public GuiWidget
{
public:
    GuiLine(GuiScreen* screen, Point const& from, Point const& to);

    void draw() override;
};
