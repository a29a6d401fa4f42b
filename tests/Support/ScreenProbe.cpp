/*
 * Turns what a GuiScreen holds into plain strings and pointers that tests can assert on. Every
 * query walks the screen's widget list, or its list box's entries, in stored order and picks out
 * one type with dynamic_cast. The label and button queries go through visible(), so hidden widgets
 * are left out. progressbar() and listbox() take the first match whether it is shown or not.
 * entries() and descriptions() read the list box that listbox() finds, and entryIndex() searches
 * the strings that entries() builds, so its matches carry the same check-box prefixes.
 */
#include "Support/ScreenProbe.h"

#include "Gui/GuiScreen.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiProgressbar.h"

#include <algorithm>

namespace ScreenProbe {

namespace {

// Collects the widgets of the given type that are visible now, in getWidgets() order; widgets of
// other types and hidden ones are dropped.
template <typename Widget>
std::vector<Widget*> visible(GuiScreen const* screen)
{
    std::vector<Widget*> found;
    for (auto const& widget : screen->getWidgets()) {
        auto* typed = dynamic_cast<Widget*>(widget.get());
        if (typed != nullptr && typed->isVisible()) {
            found.push_back(typed);
        }
    }
    return found;
}

// Returns the first widget of the type in getWidgets() order without looking at visibility, or
// null when the screen holds none.
template <typename Widget>
Widget* first(GuiScreen const* screen)
{
    for (auto const& widget : screen->getWidgets()) {
        if (auto* typed = dynamic_cast<Widget*>(widget.get())) {
            return typed;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> labels(GuiScreen const* screen)
{
    std::vector<std::string> texts;
    for (GuiLabel* label : visible<GuiLabel>(screen)) {
        texts.push_back(label->getText().toUtf8());
    }
    return texts;
}

std::vector<std::string> buttons(GuiScreen const* screen)
{
    std::vector<std::string> texts;
    for (GuiButton* button : visible<GuiButton>(screen)) {
        texts.push_back(button->getText().toUtf8());
    }
    return texts;
}

// When several visible buttons share the text, the earliest one in widget order wins.
GuiButton* button(GuiScreen const* screen, std::string const& text)
{
    for (GuiButton* found : visible<GuiButton>(screen)) {
        if (found->getText().toUtf8() == text) {
            return found;
        }
    }
    return nullptr;
}

std::string focused(GuiScreen const* screen)
{
    GuiWidget* widget = screen->getFocusedWidget();
    if (widget == nullptr) {
        return "none";
    }
    if (auto* found = dynamic_cast<GuiButton*>(widget)) {
        return found->getText().toUtf8();
    }
    if (dynamic_cast<GuiLabel*>(widget) != nullptr) {
        return "label";
    }
    if (dynamic_cast<GuiListbox*>(widget) != nullptr) {
        return "list";
    }
    // Any focused widget that is not a button, a label or a list box reads as "other".
    return "other";
}

GuiProgressbar* progressbar(GuiScreen const* screen)
{
    return first<GuiProgressbar>(screen);
}

GuiListbox* listbox(GuiScreen const* screen)
{
    return first<GuiListbox>(screen);
}

std::vector<std::string> entries(GuiScreen const* screen)
{
    std::vector<std::string> texts;
    for (auto const& entry : listbox(screen)->getEntries()) {
        if (auto const* text = dynamic_cast<GuiListEntryText const*>(entry.get())) {
            texts.push_back(text->getText().toUtf8());
        } else if (auto const* box = dynamic_cast<GuiListEntryCheckbox const*>(entry.get())) {
            // A checked box with the text "Wi-Fi" comes out as "[x] Wi-Fi", and an unchecked one
            // as "[ ] Wi-Fi".
            texts.push_back((box->getValue() ? "[x] " : "[ ] ") + box->getText().toUtf8());
        } else {
            // Any entry that is neither a text entry nor a check-box entry yields "?".
            texts.emplace_back("?");
        }
    }
    return texts;
}

int entryIndex(GuiScreen const* screen, std::string const& text)
{
    std::vector<std::string> const texts = entries(screen);
    auto const found = std::find(texts.begin(), texts.end(), text);
    // The iterator difference gives a zero-based position: with entries {"A", "B"} and the text
    // "B", the result is 1.
    return found != texts.end() ? static_cast<int>(found - texts.begin()) : -1;
}

std::vector<std::string> descriptions(GuiScreen const* screen)
{
    std::vector<std::string> texts;
    for (auto const& entry : listbox(screen)->getEntries()) {
        // Reads every entry's metadata as text at the time of the call, in entry order, whatever
        // the entry's type.
        texts.push_back(entry->getMetaData().toUtf8());
    }
    return texts;
}

} // namespace ScreenProbe
