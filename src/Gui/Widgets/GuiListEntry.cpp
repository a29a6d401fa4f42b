#include "Gui/Widgets/GuiListEntry.h"

void GuiListEntry::onFocusGained()
{}

void GuiListEntry::onFocusLost()
{}

void GuiListEntry::onClick()
{
    // A copy: the callback may replace itself, or rebuild the list that holds
    // this entry.
    if (auto callback = m_callback) {
        callback();
    }
}

UnicodeString GuiListEntry::getMetaData() const
{
    return m_metadata_function ? m_metadata_function() : UnicodeString();
}
