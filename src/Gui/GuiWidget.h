#pragma once

#include "Point.h"
#include "Rectangle.h"

class GuiScreen;

// An element of a screen that draws itself and may take the knob focus.
// The constructor hands the widget to its screen, which owns it.
class GuiWidget
{
public:
    explicit GuiWidget(GuiScreen* screen);
    GuiWidget(GuiWidget const&) = delete;
    GuiWidget& operator=(GuiWidget const&) = delete;
    virtual ~GuiWidget() = default;

    virtual void draw() = 0;
    // Number of knob positions inside the widget; it takes part in knob
    // navigation only while visible and while this is above 0.
    virtual int getFocusSize();
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual void onFocusValueChange(int value);
    virtual void onClick();

    void setRect(int x, int y, int w, int h);
    void setRect(Rectangle const& rectangle);
    void setPosition(int x, int y);
    void setPosition(Point const& point);
    void setSize(int w, int h);
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getWidth() const { return m_w; }
    int getHeight() const { return m_h; }

    // Hiding the focused widget takes the focus from it first.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // An exclusive widget keeps the knob: its positions wrap instead of
    // passing the focus on.
    void setExclusiveFocus(bool exclusive) { m_exclusive_focus = exclusive; }
    bool isExclusiveFocus() const { return m_exclusive_focus; }
    GuiScreen* getScreen() const { return m_screen; }

protected:
    GuiScreen* m_screen;
    int m_x = 0;
    int m_y = 0;
    int m_w = 1;
    int m_h = 1;

private:
    bool m_visible = true;
    bool m_exclusive_focus = false;
};
