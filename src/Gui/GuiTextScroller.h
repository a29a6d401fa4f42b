#pragma once

#include "Gui/GuiTextImage.h"
#include "UnicodeString.h"

#include <memory>

// A single-line text that scrolls left when it does not fit its place: it
// waits, then moves one pixel per frame until its end is 2 pixels inside the
// visible width, and stays there until its owner resets it.
class GuiTextScroller
{
public:
    static constexpr int DEFAULT_DELAY = 30;

    explicit GuiTextScroller(UnicodeString const& text, GuiTextImage::EAlign align = GuiTextImage::LEFT);

    int getWidth() const { return m_image->getWidth(); }
    int getHeight() const { return m_image->getHeight(); }
    UnicodeString const& getText() const { return m_text; }
    // Frames to wait before the text starts to move.
    void setDelay(int frames) { m_delay = frames; }
    int getDelay() const { return m_delay; }
    int getOffset() const { return m_offset; }
    // Back to the start; the delay is left as it is.
    void resetOffset() { m_offset = 0; }

    // Draws one frame of the text at (x, y) in a place width pixels wide, of
    // which visibleWidth (the whole width when 0) shows the text. A selected
    // text is dark on a lit bar and scrolls; an unselected one scrolls only
    // when centred. The colour argument is not used.
    void draw(bool selected, int x, int y, int width, unsigned char colour, int visibleWidth);

private:
    std::shared_ptr<GuiTextImage> m_image;
    UnicodeString m_text;
    GuiTextImage::EAlign m_align;
    int m_delay = DEFAULT_DELAY;
    int m_offset = 0;
};
