/*
 * Puts the version that the system service reports into the translated completion message once,
 * when the screen is built. The default action tells the service the update was acknowledged, then
 * calls hideAll.
 */
#include "Menus/UpdateCompletedScreen.h"

#include "DBus/DBusSystem.h"
#include "Translation.h"

#include <map>

UpdateCompletedScreen::UpdateCompletedScreen(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString())
{
    // The version is the service's text, put in as it is.
    setInfoText(getTranslation("@info", "Successfully updated firmware to version {firmware_version}")
                    .formatMap(std::map<UnicodeString, UnicodeString>{
                        {"firmware_version", UnicodeString(DBusSystem::getInstance()->getVersion())}}));
}

void UpdateCompletedScreen::executeDefaultAction()
{
    DBusSystem::getInstance()->acknowledgeUpdateCompleted();
    hideAll();
}
