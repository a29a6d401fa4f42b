/*
 * The left button is SKIP and the right one CONTINUE; hideOnClick is true, so either closes the
 * screen.
 */
#include "Menus/Components/SkipContinueScreen.h"

#include "Translation.h"

SkipContinueScreen::SkipContinueScreen(GuiScreen* parent, UnicodeString const& infoText)
    : TwoButtonScreen(parent, infoText, getTranslation("@action:button short", "SKIP"),
                      getTranslation("@action:button short", "CONTINUE"), true)
{}
