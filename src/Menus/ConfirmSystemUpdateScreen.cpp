/*
 * Offers the network firmware of the release type given at construction. Both answers end in
 * answered(), which runs the optional m_on_answered callback. INSTALL first asks the system
 * service to start the update for that release type. setVersion only stores the version and fills
 * the question text.
 */
#include "Menus/ConfirmSystemUpdateScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiButton.h"
#include "Translation.h"
#include "UntrustedText.h"

#include <map>
#include <utility>

ConfirmSystemUpdateScreen::ConfirmSystemUpdateScreen(GuiScreen* parent, std::string releaseType)
    : BackConfirmScreen(parent, UnicodeString()), m_release_type(std::move(releaseType))
{
    m_right_button->setText(getTranslation("@action:button", "INSTALL"));
    setOnConfirmAnswer([this] {
        DBusSystem::getInstance()->startUpdate(m_release_type);
        answered();
    });
    setOnBackAnswer([this] { answered(); });
}

void ConfirmSystemUpdateScreen::answered()
{
    // Without a callback, an answer does nothing beyond what the base screen does.
    if (m_on_answered) {
        m_on_answered();
    }
}

void ConfirmSystemUpdateScreen::setVersion(std::string const& version)
{
    m_version = version;
    setInfoText(getTranslation("@info", "New {release_type} firmware available: {version}")
                    .formatMap(std::map<UnicodeString, UnicodeString>{
                        {"release_type", UnicodeString(m_release_type)},
                        {"version", UntrustedText::line(version)},
                    }));
}
