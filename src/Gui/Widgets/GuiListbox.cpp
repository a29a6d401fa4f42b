#include "Gui/Widgets/GuiListbox.h"

#include "Clock.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

GuiListbox::GuiListbox(GuiScreen* screen)
    : GuiWidget(screen),
      m_slider(new GuiSlider(screen, 1, DEFAULT_MAXIMUM_VISIBLE_CHOICES, 0, GuiSlider::VERTICAL, false))
{
    setRect(DEFAULT_RECT);
    m_slider->setVisible(false);
}

GuiListbox::~GuiListbox() = default;

int GuiListbox::getFocusSize()
{
    return FOCUS_POSITIONS_PER_ENTRY * getNumberOfEntries();
}

void GuiListbox::onFocusValueChange(int value)
{
    if (isValidIndex(m_selected_index)) {
        m_entries[static_cast<std::size_t>(m_selected_index)]->onFocusLost();
    }
    m_selected_index = value >= 0 ? value / FOCUS_POSITIONS_PER_ENTRY : -1;
    m_metadata_stale = true;
    if (isValidIndex(m_selected_index)) {
        m_entries[static_cast<std::size_t>(m_selected_index)]->onFocusGained();
    }
}

void GuiListbox::onFocusLost()
{
    if (isValidIndex(m_selected_index)) {
        m_entries[static_cast<std::size_t>(m_selected_index)]->onFocusLost();
    }
    m_selected_index = -1;
}

void GuiListbox::onClick()
{
    // The entry's callback may clear this list: nothing here touches the
    // entry after it.
    if (isValidIndex(m_selected_index)) {
        m_entries[static_cast<std::size_t>(m_selected_index)]->onClick();
    }
}

void GuiListbox::addEntry(GuiListEntry* entry)
{
    if (entry != nullptr) {
        m_entries.emplace_back(entry);
        m_entry_tops.push_back(m_entry_tops.back() + entry->getHeight());
    }
}

void GuiListbox::clearEntries()
{
    m_entries.clear();
    m_entry_tops.assign(1, 0);
    m_selected_index = -1;
    m_metadata_index = -1;
    m_scroll_position = NOT_PLACED;
}

void GuiListbox::focusEntryWithText(UnicodeString const& text)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto const* entry = dynamic_cast<GuiListEntryText const*>(m_entries[i].get());
        if (entry != nullptr && entry->getText() == text) {
            m_screen->focusWidget(this, static_cast<int>(i) * FOCUS_POSITIONS_PER_ENTRY + 2);
            return;
        }
    }
}

void GuiListbox::setMaximumVisibleChoices(int choices)
{
    m_maximum_visible_choices = choices;
    m_slider->setWindowSize(choices);
}

bool GuiListbox::isSliderVisible() const
{
    return m_slider_enabled && !m_entries.empty() && getNumberOfEntries() > m_maximum_visible_choices;
}

int GuiListbox::targetScrollPosition() const
{
    if (isValidIndex(m_selected_index)) {
        auto const index = static_cast<std::size_t>(m_selected_index);
        int const height = m_entry_tops[index + 1] - m_entry_tops[index];
        return (m_h - m_metadata_height) / 2 - m_entry_tops[index] - height / 2;
    }
    // With nothing selected a list that is not placed yet starts at its top,
    // rather than staying blank until an entry is selected.
    return m_scroll_position == NOT_PLACED ? 0 : m_scroll_position;
}

void GuiListbox::drawEntries(int entryWidth)
{
    // A list that is not placed yet is drawn nowhere: the frame that places
    // it shows no entries.
    if (m_scroll_position == NOT_PLACED) {
        return;
    }
    GuiWindow* window = GuiWindow::getInstance();
    Rectangle const region = Rectangle::onDisplay(m_x, m_y, entryWidth, m_h);
    // Only the entries in view are visited, so a frame costs the same for a
    // list of ten entries as for one of ten thousand.
    for (std::size_t i = firstEntryBelow(-m_scroll_position); i < m_entries.size(); ++i) {
        int const top = m_scroll_position + m_y + m_entry_tops[i];
        if (top >= m_y + m_h) {
            break;
        }
        int const height = m_entry_tops[i + 1] - m_entry_tops[i];
        if (top + height > m_y) {
            window->pushClip(region);
            m_entries[i]->draw(static_cast<int>(i) == m_selected_index, m_x, top, entryWidth, 255);
            window->popClip();
        }
    }
}

std::size_t GuiListbox::firstEntryBelow(int offset) const
{
    // The entry tops after the first that lie beyond offset; the entry before
    // the first of them is the one that reaches past offset.
    auto const next = std::upper_bound(m_entry_tops.begin() + 1, m_entry_tops.end(), offset);
    return static_cast<std::size_t>(next - m_entry_tops.begin()) - 1;
}

void GuiListbox::drawDescriptionStrip()
{
    GuiWindow* window = GuiWindow::getInstance();
    int const top = ThemeConstants::DISPLAY_HEIGHT - m_metadata_height;
    window->drawFilledRect(1, top, ThemeConstants::DISPLAY_WIDTH - 2, m_metadata_height, 0);
    window->drawLine(1, top, ThemeConstants::DISPLAY_WIDTH - 2, top, 255);
}

void GuiListbox::drawDescription()
{
    if (!isValidIndex(m_selected_index)) {
        return;
    }
    int const top = ThemeConstants::DISPLAY_HEIGHT - m_metadata_height;
    GuiListEntry const& entry = *m_entries[static_cast<std::size_t>(m_selected_index)];
    std::uint64_t const now = getMilliseconds();
    bool const selectionChanged = !m_metadata_scroller || m_selected_index != m_metadata_index;
    if (selectionChanged || m_metadata_stale || now - m_metadata_time >= entry.getMetaDataMaxAge()) {
        UnicodeString metadata = entry.getMetaData();
        m_metadata_time = now;
        m_metadata_stale = false;
        if (selectionChanged || metadata != m_metadata) {
            m_metadata_scroller = std::make_shared<GuiTextScroller>(metadata, GuiTextImage::CENTER);
            m_metadata = std::move(metadata);
            m_metadata_index = m_selected_index;
        }
    }
    m_metadata_scroller->draw(false, 1, top + 2, ThemeConstants::DISPLAY_WIDTH - 2, 255, 0);
}

void GuiListbox::pullBackSelection()
{
    if (m_selected_index >= getNumberOfEntries()) {
        m_selected_index = getNumberOfEntries() - 1;
        if (isValidIndex(m_selected_index)) {
            m_entries[static_cast<std::size_t>(m_selected_index)]->onFocusGained();
        }
    }
}

void GuiListbox::glideTowards(int target)
{
    if (m_scroll_position == NOT_PLACED) {
        m_scroll_position = target;
        return;
    }
    long long const distance = static_cast<long long>(target) - m_scroll_position;
    if (distance == 0) {
        return;
    }
    // The square root of the distance, truncated: a long way is covered
    // quickly, and the last pixels one at a time.
    long long step = static_cast<long long>(std::sqrt(static_cast<double>(std::llabs(distance))));
    while (step * step > std::llabs(distance)) {
        --step;
    }
    while ((step + 1) * (step + 1) <= std::llabs(distance)) {
        ++step;
    }
    m_scroll_position += static_cast<int>(distance > 0 ? step : -step);
}

void GuiListbox::draw()
{
    bool const sliderVisible = isSliderVisible();
    int const entryWidth = (sliderVisible ? m_w - 2 : m_w) - 1;
    int const target = targetScrollPosition();

    drawEntries(entryWidth);
    drawDescriptionStrip();
    // A selection beyond the end (the focus value of a longer list) is
    // pulled back to the last entry.
    pullBackSelection();
    drawDescription();
    glideTowards(target);

    if (sliderVisible) {
        // The thumb takes the list box's last two columns (the slider draws
        // it one column right of its own x), down to the description strip.
        m_slider->setRect(m_x + m_w - 3, m_y, 2, m_h - m_metadata_height + 1);
        m_slider->setContentSize(getNumberOfEntries());
        m_slider->setPosition(m_selected_index);
        m_slider->draw();
    }
}
