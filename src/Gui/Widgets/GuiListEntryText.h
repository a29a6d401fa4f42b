#pragma once

#include "Gui/GuiTextImage.h"
#include "Gui/GuiTextScroller.h"
#include "Gui/Widgets/GuiListEntry.h"

#include <memory>

// A text row, with an optional second text at its right end (a value, or ">"
// for an entry that opens a menu). A selected row is a lit bar with dark
// text, and a left text too long for its place starts to scroll after a
// while.
class GuiListEntryText : public GuiListEntry
{
public:
    // Frames a selected text waits before it starts to scroll.
    static constexpr int SCROLL_DELAY = 120;

    explicit GuiListEntryText(UnicodeString const& text, UnicodeString const& rightText = UnicodeString());

    int getHeight() const override;
    void draw(bool selected, int x, int y, int width, unsigned char colour) override;
    void onFocusGained() override;
    void onFocusLost() override;

    // The left text.
    UnicodeString const& getText() const { return m_scroller->getText(); }

private:
    std::unique_ptr<GuiTextScroller> m_scroller;
    // Null without a right text.
    std::unique_ptr<GuiTextImage> m_right_image;
};
