#pragma once

#include "Menus/Components/InfoScreen.h"
#include "Variant.h"

#include <map>
#include <string>
#include <vector>

// An info screen whose text is cut into pages at every "#pb#". The button
// shows the next page and, after the last, runs the default action (once per
// press). The knob never pages; it scrolls a page taller than the label.
// Placeholders such as "{name}" in a page are filled from
// getFormattingDataForPage when the page is shown.
class MultiPageInfoScreen : public InfoScreen
{
public:
    static constexpr char const* form_feed = "#pb#";

    MultiPageInfoScreen(GuiScreen* parent, UnicodeString const& title, UnicodeString const& infoText);

    // The pages of a text: every part between markers, the empty ones
    // included. A text that ends in a marker has an empty last page, and an
    // empty text is one empty page (so a new empty text replaces the old one
    // on the label).
    static std::vector<UnicodeString> splitPages(UnicodeString const& text);

    // Returns to the first page every time, also when a child closes.
    void onFocusGained(FocusSource source) override;
    void setInfoText(UnicodeString const& text) override;
    // The button always pages: calling this is a programming error that ends
    // the process.
    void setOnButton(std::function<void()> callback) override;
    // The values for the placeholders of a page; none here.
    virtual std::map<std::string, Variant> getFormattingDataForPage(unsigned short pageIndex);

    // Shows page pageIndex; an index beyond the last page changes nothing.
    void setPageIndexAndDisplay(unsigned short pageIndex);
    void displayNextPageOrHideAll();

    // One past the last page once the default action has run.
    unsigned short getPageIndex() const { return m_page_index; }
    std::size_t getPageCount() const { return m_pages.size(); }

private:
    unsigned short m_page_index = 0;
    std::vector<UnicodeString> m_pages;
};
