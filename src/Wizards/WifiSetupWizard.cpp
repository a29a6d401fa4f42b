#include "Wizards/WifiSetupWizard.h"

#include "DBus/DBusSystem.h"
#include "Translation.h"

namespace {

// How far the printer's own part of the host name starts after its first "-".
constexpr std::size_t HOTSPOT_NAME_OFFSET = 7;

DBusNetwork* network()
{
    return DBusNetwork::getInstance();
}

} // namespace

WifiSetupWizard::WifiSetupWizard(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString()),
      m_hotspot_screen(new InfoScreen(
          this, UnicodeString(),
          getTranslation("@info",
                         "WiFi hotspot created. Use a computer or smartphone to connect to this printer.")))
{
    m_hotspot_screen->setButtonText(getTranslation("@action:button", "CONTINUE"));
    m_hotspot_screen->setOnButton([this] { showInstructions(); });
    // The state is followed while the hotspot's explanation is in front too.
    m_hotspot_screen->setOnUpdateHandler([this] { onUpdate(); });
    setOnButton([this] { onButton(); });
}

std::string WifiSetupWizard::hotspotNameFor(std::string const& hostName)
{
    std::size_t const dash = hostName.find('-');
    if (dash == std::string::npos || hostName.size() <= dash + HOTSPOT_NAME_OFFSET) {
        return FALLBACK_HOTSPOT_NAME;
    }
    return HOTSPOT_NAME_PREFIX + hostName.substr(dash + HOTSPOT_NAME_OFFSET);
}

void WifiSetupWizard::show()
{
    if (network()->getMode() != DBusNetwork::Mode::WIFI_SETUP) {
        startWifiSetup();
    } else if (!m_setup_active) {
        // A setup that is running already (started by the other screen, or
        // before a restart) goes on as it is; this screen follows it.
        m_setup_active = true;
        setButtonText(getTranslation("@action:button", "CANCEL"));
    }
    m_refresh.restart();
    InfoScreen::show();
}

void WifiSetupWizard::startWifiSetup()
{
    DBusNetwork::Mode const mode = network()->getMode();
    // A retry comes from the setup mode itself; the mode to go back to stays.
    if (mode != DBusNetwork::Mode::WIFI_SETUP) {
        m_previous_mode = mode;
    }
    m_hotspot_name = hotspotNameFor(DBusSystem::getInstance()->getHostName());
    network()->setModeWifiSetup(m_hotspot_name);
    setInfoText(getTranslation("@info", "Printer is creating a WiFi hotspot. This will take a minute."));
    setButtonText(getTranslation("@action:button", "CANCEL"));
    m_state = DBusNetwork::WifiSetupState::STARTUP;
    m_setup_active = true;
    m_instructions_shown = false;
    m_refresh.restart();
}

void WifiSetupWizard::onUpdate()
{
    if (!m_setup_active || !m_refresh.due()) {
        return;
    }
    using State = DBusNetwork::WifiSetupState;
    State const state = network()->getWifiSetupState();
    switch (state) {
    case State::UNKNOWN:
        // Any other text, or no answer at all. Only the network's switch to
        // the chosen WiFi network tells that the setup succeeded; until then
        // the screen keeps what it says.
        if (network()->getMode() != DBusNetwork::Mode::WIRELESS) {
            return;
        }
        m_setup_active = false;
        m_hotspot_screen->hideAll();
        setInfoText(
            getTranslation("@info:status", "Connected to WiFi network. This printer is named:\n\"{0}\"")
                .format({UnicodeString(DBusSystem::getInstance()->getMachineName())}));
        setButtonText(getTranslation("@action:button", "CONTINUE"));
        break;
    case State::HOTSPOT:
        if (!m_instructions_shown) {
            m_hotspot_screen->show();
        }
        break;
    case State::WAIT_FOR_NETWORK:
    case State::TRY_TO_CONNECT:
        m_hotspot_screen->hideAll();
        m_instructions_shown = true;
        setInfoText(
            getTranslation("@info", "Attempting to connect to the WiFi network. This takes a minute."));
        setButtonText(getTranslation("@action:button", "CANCEL"));
        break;
    case State::FAILED:
        m_hotspot_screen->hideAll();
        setInfoText(getTranslation("@info", "Connection to WiFi network failed."));
        setButtonText(getTranslation("@action:button", "RETRY"));
        break;
    case State::STARTUP:
    case State::SCAN:
        break;
    }
    m_state = state;
}

void WifiSetupWizard::showInstructions()
{
    m_instructions_shown = true;
    setInfoText(getTranslation("@info:status", "Select WiFi network\n\"{0}\"\nand open a browser.")
                    .format({UnicodeString(m_hotspot_name)}));
    m_hotspot_screen->hideAll();
}

void WifiSetupWizard::onButton()
{
    // What the button says is what it does: the state last shown decides.
    if (m_setup_active && m_state == DBusNetwork::WifiSetupState::FAILED) {
        startWifiSetup();
        return;
    }
    if (m_setup_active) {
        restorePreviousMode();
        m_setup_active = false;
    }
    hideAll();
}

void WifiSetupWizard::restorePreviousMode()
{
    switch (m_previous_mode) {
    case DBusNetwork::Mode::AUTO:
        network()->setModeAutoConnect();
        break;
    case DBusNetwork::Mode::HOTSPOT:
        network()->setModeHotspot();
        break;
    case DBusNetwork::Mode::CABLE:
        network()->setModeCable();
        break;
    case DBusNetwork::Mode::WIRELESS:
        network()->setModeWireless();
        break;
    case DBusNetwork::Mode::WIFI_SETUP:
    case DBusNetwork::Mode::OFFLINE:
        network()->setModeOffline();
        break;
    }
}
