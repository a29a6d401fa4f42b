#pragma once

#include "UnicodeString.h"
#include "Variant.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

// One row of a list box. Entries are not widgets: the list box owns them,
// places them and tells them whether they are selected.
class GuiListEntry
{
public:
    // How long the list box shows a description before it asks for it again
    // while the entry stays selected (see setMetaDataFunction).
    static constexpr std::uint64_t EVERY_FRAME = 0;
    static constexpr std::uint64_t WHEN_SELECTED = std::numeric_limits<std::uint64_t>::max();

    GuiListEntry() = default;
    GuiListEntry(GuiListEntry const&) = delete;
    GuiListEntry& operator=(GuiListEntry const&) = delete;
    virtual ~GuiListEntry() = default;

    // The entry's height in pixels.
    virtual int getHeight() const = 0;
    // Draws the entry with its top-left corner at (x, y), width pixels wide.
    virtual void draw(bool selected, int x, int y, int width, unsigned char colour) = 0;
    virtual void onFocusGained();
    virtual void onFocusLost();
    // Runs the callback, if one is set.
    virtual void onClick();

    void setCallback(std::function<void()> callback) { m_callback = std::move(callback); }
    // The description shown below the list while the entry is selected. The
    // list box asks for it when the entry is selected or its screen comes
    // forward, when told that it changed (GuiListbox::refreshDescription),
    // and again once the text it shows is maxAgeMs old: every frame by
    // default. A description that asks a service gives a maximum age, so that
    // a menu at rest makes no call per frame.
    void setMetaDataFunction(std::function<UnicodeString()> function, std::uint64_t maxAgeMs = EVERY_FRAME)
    {
        m_metadata_function = std::move(function);
        m_metadata_max_age = maxAgeMs;
    }
    std::uint64_t getMetaDataMaxAge() const { return m_metadata_max_age; }
    // The description, or an empty text without a function.
    UnicodeString getMetaData() const;
    // Free data that the menu which built the entry attaches to it.
    void setMetaDataStore(std::map<std::string, Variant> store) { m_metadata_store = std::move(store); }
    std::map<std::string, Variant>& getMetaDataStore() { return m_metadata_store; }
    std::map<std::string, Variant> const& getMetaDataStore() const { return m_metadata_store; }
    void setUrl(std::string url) { m_url = std::move(url); }
    std::string const& getUrl() const { return m_url; }

private:
    std::function<void()> m_callback;
    std::function<UnicodeString()> m_metadata_function;
    std::uint64_t m_metadata_max_age = EVERY_FRAME;
    std::map<std::string, Variant> m_metadata_store;
    std::string m_url;
};
