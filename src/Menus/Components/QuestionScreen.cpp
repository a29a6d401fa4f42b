/*
 * The left button answers NO and the right one YES; hideOnClick is true, so either closes the
 * screen.
 */
#include "Menus/Components/QuestionScreen.h"

#include "Translation.h"

QuestionScreen::QuestionScreen(GuiScreen* parent, UnicodeString const& infoText)
    : TwoButtonScreen(parent, infoText, getTranslation("@action:button short", "NO"),
                      getTranslation("@action:button short", "YES"), true)
{}
