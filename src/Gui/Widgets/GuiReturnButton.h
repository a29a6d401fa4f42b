#pragma once

#include "Gui/Widgets/GuiSingleButton.h"

// "CLICK TO RETURN" as dark text on a lit bottom row. Its text and look are
// fixed, so the label's setters are not offered.
class GuiReturnButton : private GuiSingleButton
{
public:
    explicit GuiReturnButton(GuiScreen* screen);

    using GuiSingleButton::getText;
    using GuiWidget::isVisible;
    using GuiWidget::setVisible;
};
