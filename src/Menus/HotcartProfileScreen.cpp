/*
 * An info screen with empty text for a caller to fill with the profile name, shown at font size 24
 * above a "< RETURN" button.
 */
#include "Menus/HotcartProfileScreen.h"

#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"

HotcartProfileScreen::HotcartProfileScreen(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString())
{
    m_info_label->setFontSize(GuiFontFactory::SIZE_24);
    m_info_label->setRect(1, 5, 126, 43);
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}
