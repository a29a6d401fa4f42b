/*
 * Shows whether DBusNfc reports the NFC hardware as detected. The base class calls refresh every
 * REFRESH_MS, and refresh replaces the text with one of two translated lines.
 */
#include "Menus/NfcHardwareTestScreen.h"

#include "DBus/DBusNfc.h"
#include "Translation.h"

NfcHardwareTestScreen::NfcHardwareTestScreen(GuiScreen* parent)
    : RefreshedInfoScreen(parent, UnicodeString(), UnicodeString(), REFRESH_MS)
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}

void NfcHardwareTestScreen::refresh()
{
    setInfoText(DBusNfc::getInstance()->isHardwareDetected()
                    ? getTranslation("@info:status", "NFC Hardware detected")
                    : getTranslation("@info:status", "NFC Hardware not found."));
}
