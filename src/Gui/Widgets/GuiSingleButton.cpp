/*
 * Makes the label in the size 10 font and puts it in the bottom-row place.
 */
#include "Gui/Widgets/GuiSingleButton.h"

GuiSingleButton::GuiSingleButton(GuiScreen* screen, UnicodeString const& text)
    : GuiLabel(screen, text, true, GuiFontFactory::SIZE_10)
{
    setRect(DEFAULT_RECT);
}
