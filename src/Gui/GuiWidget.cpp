/*
 * Base widget plumbing: the constructor adds the widget to its screen's widget list, the focus
 * hooks do nothing until overridden, and the setters only store geometry.
 */
#include "GuiWidget.h"

#include "GuiScreen.h"

GuiWidget::GuiWidget(GuiScreen* screen) : m_screen(screen)
{
    m_screen->m_widgets.emplace_back(this);
}

int GuiWidget::getFocusSize()
{
    // -1 keeps a widget that does not override this out of knob navigation.
    return -1;
}

void GuiWidget::onFocusGained()
{}

void GuiWidget::onFocusLost()
{}

void GuiWidget::onFocusValueChange(int)
{}

void GuiWidget::onClick()
{}

void GuiWidget::setRect(int x, int y, int w, int h)
{
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
}

void GuiWidget::setRect(Rectangle const& rectangle)
{
    setRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

void GuiWidget::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void GuiWidget::setPosition(Point const& point)
{
    setPosition(point.x, point.y);
}

void GuiWidget::setSize(int w, int h)
{
    m_w = w;
    m_h = h;
}

void GuiWidget::setVisible(bool visible)
{
    if (!visible && m_screen->getFocusedWidget() == this) {
        m_screen->unfocusWidget();
    }
    m_visible = visible;
}
