#pragma once

#include "Gui/GuiImage.h"

// The picture of one character (0 or 255 per pixel) and where it sits
// relative to the pen: xoffset to the right of it, yoffset from the baseline
// to the top row (negative above the baseline). An empty glyph draws nothing
// and does not move the pen.
class GuiGlyph : public GuiImage
{
public:
    GuiGlyph() = default;

    int getAdvance() const { return m_advance; }
    int getXoffset() const { return m_xoffset; }
    int getYoffset() const { return m_yoffset; }
    void setMetrics(int advance, int xoffset, int yoffset);

private:
    int m_advance = 0;
    int m_xoffset = 0;
    int m_yoffset = 0;
};
