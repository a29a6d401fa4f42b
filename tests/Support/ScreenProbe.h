#pragma once

#include <string>
#include <vector>

class GuiButton;
class GuiListbox;
class GuiProgressbar;
class GuiScreen;

// Reads what a screen shows through its widgets, for tests of screens whose
// widgets are their own business.
namespace ScreenProbe {

// The texts of the screen's visible labels, in creation order.
std::vector<std::string> labels(GuiScreen const* screen);
// The texts of the screen's visible buttons, in the order the knob visits them.
std::vector<std::string> buttons(GuiScreen const* screen);
// The visible button with this text, or null.
GuiButton* button(GuiScreen const* screen, std::string const& text);
// The focused widget: a button's text, "label", "list" or "none".
std::string focused(GuiScreen const* screen);
// The screen's first progress bar, or null.
GuiProgressbar* progressbar(GuiScreen const* screen);
// The screen's first list box, or null.
GuiListbox* listbox(GuiScreen const* screen);
// The left texts of the entries of the screen's list box ("[x] " or "[ ] "
// before a check box's, "?" for a picture).
std::vector<std::string> entries(GuiScreen const* screen);
// The index of the first entry with this text (as entries() gives it), or -1.
int entryIndex(GuiScreen const* screen, std::string const& text);
// Every entry's description, asked for now.
std::vector<std::string> descriptions(GuiScreen const* screen);

} // namespace ScreenProbe
