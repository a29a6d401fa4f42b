/*
 * Cuts the info text into pages and shows one page at a time on the inherited label. The inherited
 * button is rerouted through displayNextPageOrHideAll, so each press moves on one page and, once
 * past the last page, runs the default action. The page list and the current index are the only
 * state here. setInfoText and onFocusGained both go back to page 0.
 */
#include "Menus/Components/MultiPageInfoScreen.h"

#include "Check.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"

#include <cstdio>
#include <cstdlib>

MultiPageInfoScreen::MultiPageInfoScreen(GuiScreen* parent, UnicodeString const& title,
                                         UnicodeString const& infoText)
    : InfoScreen(parent, title, infoText)
{
    // Qualified so that this class's splitting is plainly what runs; in a constructor a virtual
    // call would not reach a further override anyway.
    MultiPageInfoScreen::setInfoText(infoText);
    // The button pages from here on; setOnButton is blocked so that a caller cannot replace this
    // callback.
    m_button->setCallback([this] { displayNextPageOrHideAll(); });
}

void MultiPageInfoScreen::onFocusGained(FocusSource source)
{
    setPageIndexAndDisplay(0);
    InfoScreen::onFocusGained(source);
}

std::vector<UnicodeString> MultiPageInfoScreen::splitPages(UnicodeString const& text)
{
    UnicodeString const marker(form_feed);
    std::vector<UnicodeString> pages;
    int start = 0;
    // For "a#pb#b": the marker is found at 1, the first page ends there, and start moves past the
    // four characters of the marker to 5; no marker follows, so the loop stops.
    for (int found = text.find(marker); found >= 0; found = text.find(marker, start)) {
        pages.push_back(text.substr(start, found));
        start = found + static_cast<int>(marker.size());
    }
    // The part after the last marker, or the whole text when there is no marker, is always
    // appended, so the result is never empty.
    pages.push_back(text.substr(start, static_cast<int>(text.size())));
    return pages;
}

void MultiPageInfoScreen::setInfoText(UnicodeString const& text)
{
    m_pages = splitPages(text);
    setPageIndexAndDisplay(0);
}

void MultiPageInfoScreen::setOnButton(std::function<void()>)
{
    std::fprintf(stderr, "MultiPageInfoScreen::setOnButton called! Function should not be used\n");
    DISPLAY_CHECK(!"MultiPageInfoScreen::setOnButton must not be used");
}

std::map<std::string, Variant> MultiPageInfoScreen::getFormattingDataForPage(unsigned short)
{
    return {};
}

void MultiPageInfoScreen::setPageIndexAndDisplay(unsigned short pageIndex)
{
    if (pageIndex >= m_pages.size()) {
        return;
    }
    m_page_index = pageIndex;
    // Placeholders are filled on every display, so an override's values are read again each time
    // the page is shown.
    m_info_label->setText(m_pages[pageIndex].formatMap(getFormattingDataForPage(pageIndex)));
}

void MultiPageInfoScreen::displayNextPageOrHideAll()
{
    // The index stops one past the last page (instead of counting on and
    // wrapping round to the first page), so every further press runs the
    // default action again.
    if (m_page_index < m_pages.size()) {
        ++m_page_index;
    }
    // With three pages: index 2 becomes 3 and the default action runs; at 3 the index stays 3, and
    // the action runs again.
    if (m_page_index < m_pages.size()) {
        setPageIndexAndDisplay(m_page_index);
    } else {
        executeDefaultAction();
    }
}
