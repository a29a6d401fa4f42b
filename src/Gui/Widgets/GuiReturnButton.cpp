/*
 * A single bottom-row button with the translated return text, drawn inverted.
 */
#include "Gui/Widgets/GuiReturnButton.h"

#include "Translation.h"

GuiReturnButton::GuiReturnButton(GuiScreen* screen)
    : GuiSingleButton(screen, getTranslation("@action:button", "CLICK TO RETURN"))
{
    setInverted(true);
}
