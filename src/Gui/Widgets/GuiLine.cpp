/*
 * Draws a lit line from the rectangle's corner to the corner plus its width and height.
 */
#include "GuiLine.h"

#include "Gui/GuiWindow.h"

GuiLine::GuiLine(GuiScreen* screen, Point const& from, Point const& to) : GuiWidget(screen)
{
    setRect(from.x, from.y, to.x - from.x, to.y - from.y);
}

void GuiLine::draw()
{
    GuiWindow::getInstance()->drawLine(m_x, m_y, m_x + m_w, m_y + m_h, 255);
}
