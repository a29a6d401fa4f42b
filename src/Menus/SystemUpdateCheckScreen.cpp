/*
 * Runs one firmware check each time the screen is shown. show marks the screen as waiting and asks
 * the system service. Three handlers take the answer, and each acts only while awaitsAnswer holds.
 * A newer version hands over to the confirm screen; an equal version or a failure shows a text
 * with a RETURN button instead of CANCEL.
 */
#include "Menus/SystemUpdateCheckScreen.h"

#include "DBus/DBusSystem.h"
#include "Menus/ConfirmSystemUpdateScreen.h"
#include "Translation.h"

#include <map>
#include <utility>

SystemUpdateCheckScreen::SystemUpdateCheckScreen(GuiScreen* parent, std::string releaseType)
    : InfoScreen(parent, UnicodeString(), UnicodeString()), m_release_type(std::move(releaseType)),
      m_confirm(new ConfirmSystemUpdateScreen(this, m_release_type))
{
    // CANCEL while checking, RETURN after the answer: either way a late
    // answer is no longer awaited.
    setOnButton([this] {
        m_waiting = false;
        hideAll();
    });
    // Once the install question is answered, the check has nothing more to say.
    m_confirm->setOnAnswered([this] { hideAll(); });
    DBusSystem* system = DBusSystem::getInstance();
    system->attachOnFirmwareVersionLoadFailed([this](std::string const& answered) {
        if (awaitsAnswer(answered)) {
            showResult(getTranslation("@info", "Check for new firmware failed"));
        }
    });
    system->attachOnFirmwareVersionUpdate([this](std::string const& answered, std::string const& version) {
        if (awaitsAnswer(answered)) {
            // m_waiting is cleared before the confirm screen is shown, so a second answer of the
            // same type does not pass awaitsAnswer and show it again.
            m_waiting = false;
            m_confirm->setVersion(version);
            m_confirm->show();
        }
    });
    system->attachOnFirmwareVersionEqual([this](std::string const& answered) {
        if (awaitsAnswer(answered)) {
            showResult(getTranslation("@info", "Your Orvane 3 is running the latest {release_type} firmware")
                           .formatMap(std::map<UnicodeString, UnicodeString>{
                               {"release_type", UnicodeString(m_release_type)}}));
        }
    });
}

void SystemUpdateCheckScreen::show()
{
    m_waiting = true;
    setInfoText(getTranslation("@info", "Checking for updates..."));
    setButtonText(getTranslation("@action:button", "CANCEL"));
    // m_waiting is set before the request is sent, so an answer to that request can pass
    // awaitsAnswer.
    DBusSystem::getInstance()->checkForFirmwareUpdates(m_release_type);
    InfoScreen::show();
}

bool SystemUpdateCheckScreen::awaitsAnswer(std::string const& releaseType) const
{
    // All three conditions must hold. An answer for another release type, an answer after CANCEL
    // has cleared m_waiting, or an answer while the screen is hidden is dropped.
    return m_waiting && isVisible() && releaseType == m_release_type;
}

void SystemUpdateCheckScreen::showResult(UnicodeString const& text)
{
    m_waiting = false;
    setInfoText(text);
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
    InfoScreen::onFocusGained(OTHER);
}
