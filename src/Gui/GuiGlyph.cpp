/*
 * Stores a glyph's pen advance and its ink offsets together.
 */
#include "Gui/GuiGlyph.h"

void GuiGlyph::setMetrics(int advance, int xoffset, int yoffset)
{
    m_advance = advance;
    m_xoffset = xoffset;
    m_yoffset = yoffset;
}
