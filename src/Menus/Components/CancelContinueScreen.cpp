/*
 * A TwoButtonScreen with "CANCEL" on the left and "CONTINUE" on the right; false keeps it open
 * after either answer.
 */
#include "Menus/Components/CancelContinueScreen.h"

#include "Translation.h"

CancelContinueScreen::CancelContinueScreen(GuiScreen* parent, UnicodeString const& infoText)
    : TwoButtonScreen(parent, infoText, getTranslation("@action:button short", "CANCEL"),
                      getTranslation("@action:button short", "CONTINUE"), false)
{}
