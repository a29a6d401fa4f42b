/*
 * A translated "< Return" row whose press hides everything on its screen.
 */
#include "Gui/Widgets/GuiListEntryReturn.h"

#include "Gui/GuiScreen.h"
#include "Translation.h"

GuiListEntryReturn::GuiListEntryReturn(GuiScreen* screen)
    : GuiListEntryText(UnicodeString("< ") + getTranslation("@item:inmenu return", "Return"))
{
    setCallback([screen] { screen->hideAll(); });
}
