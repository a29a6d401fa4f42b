#pragma once

#include "Gui/GuiTextScroller.h"
#include "Gui/GuiWidget.h"
#include "Gui/Widgets/GuiListEntry.h"
#include "UnicodeString.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class GuiSlider;

// A menu: a vertical list of entries, one selected with the knob and pressed
// with the button. The selected entry is kept centred above the description
// strip at the bottom of the display, and the list glides to it, fast over a
// long way and slowing down near it. A slider at the right shows the position
// in a list longer than the visible choices.
class GuiListbox : public GuiWidget
{
public:
    static constexpr int FOCUS_POSITIONS_PER_ENTRY = 4;
    static constexpr int DEFAULT_MAXIMUM_VISIBLE_CHOICES = 3;
    // The description strip along the bottom of the display.
    static constexpr int METADATA_HEIGHT = 15;
    static constexpr Rectangle DEFAULT_RECT{0, 0, 126, 64};
    // The scroll position of a list not yet placed: the next frame puts it
    // straight at its target.
    static constexpr int NOT_PLACED = std::numeric_limits<int>::min();

    explicit GuiListbox(GuiScreen* screen);
    ~GuiListbox() override;

    void draw() override;
    // Four knob positions per entry.
    int getFocusSize() override;
    // Selects the entry at value / 4 (every call, so its text restarts).
    void onFocusValueChange(int value) override;
    // Leaves no entry selected.
    void onFocusLost() override;
    void onClick() override;

    // Takes ownership of the entry and appends it. An entry's height must not
    // change once it is in the list: the list keeps where each entry starts.
    void addEntry(GuiListEntry* entry);
    // Deletes every entry; the next entries are placed without gliding.
    void clearEntries();
    std::vector<std::unique_ptr<GuiListEntry>> const& getEntries() const { return m_entries; }
    int getNumberOfEntries() const { return static_cast<int>(m_entries.size()); }
    // Focuses the list box on the first text entry with this left text, if
    // there is one.
    void focusEntryWithText(UnicodeString const& text);
    // The index of the selected entry, -1 for none.
    int getSelectedIndex() const { return m_selected_index; }
    // The description last drawn for a selected entry.
    UnicodeString const& getDescription() const { return m_metadata; }
    // Asks the selected entry for its description again at the next frame:
    // what it describes has changed, or its screen came forward.
    void refreshDescription() { m_metadata_stale = true; }

    // Also the slider's window.
    void setMaximumVisibleChoices(int choices);
    void enableSlider() { m_slider_enabled = true; }
    void disableSlider() { m_slider_enabled = false; }
    // Enabled, and more entries than the visible choices.
    bool isSliderVisible() const;
    // Puts the list at the selected entry in the next frame, without gliding.
    void instantScrollToSelectedEntry() { m_scroll_position = NOT_PLACED; }
    // Pixels the list is moved down from its first entry at the top (or
    // NOT_PLACED).
    int getScrollPosition() const { return m_scroll_position; }

private:
    bool isValidIndex(int index) const { return index >= 0 && index < getNumberOfEntries(); }
    // Where the list stands with the selected entry centred; the current
    // position without a selection.
    int targetScrollPosition() const;
    void drawEntries(int entryWidth);
    // The first entry that reaches below offset pixels from the list's top.
    std::size_t firstEntryBelow(int offset) const;
    void drawDescriptionStrip();
    void pullBackSelection();
    // The selected entry's description, centred in the strip.
    void drawDescription();
    void glideTowards(int target);

    std::shared_ptr<GuiTextScroller> m_metadata_scroller;
    std::vector<std::unique_ptr<GuiListEntry>> m_entries;
    // Where each entry starts, in pixels from the top of the first, and where
    // the last ends: a frame finds its entries without walking the whole list.
    std::vector<int> m_entry_tops{0};
    // A widget of the screen, owned by it, and invisible to the screen's own
    // drawing pass: the list box draws it while it should show.
    GuiSlider* m_slider;
    int m_selected_index = -1;
    int m_metadata_index = -1;
    // When the shown description was asked for, and whether it must be asked again.
    std::uint64_t m_metadata_time = 0;
    bool m_metadata_stale = true;
    int m_scroll_position = NOT_PLACED;
    bool m_slider_enabled = true;
    int m_maximum_visible_choices = DEFAULT_MAXIMUM_VISIBLE_CHOICES;
    int m_metadata_height = METADATA_HEIGHT;
    UnicodeString m_metadata;
};
