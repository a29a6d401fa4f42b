/*
 * A TwoButtonScreen with "< RETURN" on the left and "CONTINUE" on the right; the true argument
 * makes either answer close it.
 */
#include "Menus/Components/BackContinueScreen.h"

#include "Translation.h"

BackContinueScreen::BackContinueScreen(GuiScreen* parent, UnicodeString const& infoText)
    : TwoButtonScreen(parent, infoText,
                      UnicodeString("< ") + getTranslation("@action:button short", "RETURN"),
                      getTranslation("@action:button short", "CONTINUE"), true)
{}
