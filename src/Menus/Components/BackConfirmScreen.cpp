/*
 * A TwoButtonScreen with "< RETURN" on the left and "CONFIRM" on the right; the true argument
 * makes either answer close it.
 */
#include "Menus/Components/BackConfirmScreen.h"

#include "Translation.h"

BackConfirmScreen::BackConfirmScreen(GuiScreen* parent, UnicodeString const& infoText)
    : TwoButtonScreen(parent, infoText,
                      UnicodeString("< ") + getTranslation("@action:button short", "RETURN"),
                      getTranslation("@action:button short", "CONFIRM"), true)
{}
