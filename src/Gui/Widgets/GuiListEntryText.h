#pragma once

#include "Gui/GuiTextImage.h"
#include "Gui/GuiTextScroller.h"
#include "Gui/Widgets/GuiListEntry.h"
#include "UnicodeString.h"

#include <memory>

// A text row, with an optional second text at its right end (a value, or ">"
// for an entry that opens a menu). A selected row is a lit bar with dark
// text, and a left text too long for its place starts to scroll after a
// while. The left text's image is laid out when the row is first drawn or
// selected, so a list of thousands of rows holds images only for those seen.
class GuiListEntryText : public GuiListEntry
{
public:
    // Frames a selected text waits before it starts to scroll.
    static constexpr int SCROLL_DELAY = 120;

    explicit GuiListEntryText(UnicodeString const& text, UnicodeString const& rightText = UnicodeString());

    int getHeight() const override { return m_height; }
    void draw(bool selected, int x, int y, int width, unsigned char colour) override;
    void onFocusGained() override;
    void onFocusLost() override;

    // The left text.
    UnicodeString const& getText() const { return m_text; }

private:
    GuiTextScroller& scroller();

    UnicodeString m_text;
    // Null until the row is first drawn or selected.
    std::unique_ptr<GuiTextScroller> m_scroller;
    // Null without a right text.
    std::unique_ptr<GuiTextImage> m_right_image;
    int m_height = 0;
};
