#pragma once

#include "Gui/GuiTextScroller.h"
#include "Gui/Widgets/GuiListEntry.h"

#include <functional>
#include <memory>

// A text row with a square box at its right end, crossed while checked. A
// press toggles the box and then tells the check callback the new value.
class GuiListEntryCheckbox : public GuiListEntry
{
public:
    explicit GuiListEntryCheckbox(UnicodeString const& text);

    int getHeight() const override;
    void draw(bool selected, int x, int y, int width, unsigned char colour) override;
    void onFocusGained() override;
    void onFocusLost() override;

    UnicodeString const& getText() const { return m_scroller->getText(); }
    bool getValue() const { return m_value; }
    // Sets the box without calling the check callback.
    void setValue(bool value) { m_value = value; }
    void setCheckCallback(std::function<void(bool)> callback) { m_check_callback = std::move(callback); }

private:
    std::unique_ptr<GuiTextScroller> m_scroller;
    bool m_value = false;
    std::function<void(bool)> m_check_callback;
};
