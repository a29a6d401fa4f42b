#pragma once

#include "Gui/GuiWidget.h"

// A scroll position indicator: a thumb the size of the visible window
// (at least 5 pixels) moving along a track.
class GuiSlider : public GuiWidget
{
public:
    enum Orientation
    {
        VERTICAL = 0,
        HORIZONTAL = 1,
    };

    static constexpr int MINIMUM_THUMB = 5;

    GuiSlider(GuiScreen* screen, int contentSize, int windowSize, int position, Orientation orientation,
              bool outline);

    void draw() override;

    // The content size must be above 0.
    void setContentSize(int size);
    int getContentSize() const { return static_cast<int>(m_content_size); }
    void setWindowSize(int size) { m_window_size = static_cast<float>(size); }
    int getWindowSize() const { return static_cast<int>(m_window_size); }
    void setPosition(int position) { m_position = static_cast<float>(position); }
    int getPosition() const { return static_cast<int>(m_position); }
    void enableOutline() { m_outline = true; }
    void disableOutline() { m_outline = false; }

private:
    float m_content_size = 1;
    float m_window_size = 1;
    float m_position = 0;
    Orientation m_orientation;
    bool m_outline;
};
