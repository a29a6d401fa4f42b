#pragma once

#include "Gui/Widgets/GuiLabel.h"

// The text of a screen's bottom row, wrapped in the full-width button place.
// It takes no focus by itself: the screen that owns it reacts to the knob
// button.
class GuiSingleButton : public GuiLabel
{
public:
    static constexpr Rectangle DEFAULT_RECT{1, 51, 126, 12};

    GuiSingleButton(GuiScreen* screen, UnicodeString const& text);
};
