#pragma once

#include "DBus/DBusNetwork.h"
#include "Menus/Components/InfoScreen.h"
#include "RefreshTimer.h"

#include <cstdint>
#include <string>

// Connects the printer to a WiFi network through the network service's
// WiFi-setup mode: the printer opens a hotspot of its own, the person joins
// it with a phone or computer and chooses the network in a browser, and the
// printer then tries to connect to it. The screen follows the service's
// set-up state. Only the person's own cancel ends a running setup, and it
// gives the network back the mode it had before; a fault or a request that
// covers the screen for a while changes nothing.
class WifiSetupWizard : public InfoScreen
{
public:
    // How often the set-up state is asked while the screen is in front.
    static constexpr std::uint64_t STATE_REFRESH_MS = 500;
    static constexpr char const* HOTSPOT_NAME_PREFIX = "KX-";
    // The hotspot's name when the host name does not carry the printer's own part.
    static constexpr char const* FALLBACK_HOTSPOT_NAME = "KX-PRINTER";

    explicit WifiSetupWizard(GuiScreen* parent);

    // Opens the screen and starts the setup, unless the network service runs one already.
    void show() override;
    void onUpdate() override;

    // Switches the network service to WiFi-setup mode with the hotspot's name.
    void startWifiSetup();

    // The part of the host name after the first "-", from its seventh
    // character on, behind the prefix: "printer-0a1b2c3d4e5f" gives
    // "KX-3d4e5f". A host name without that part gives the fallback name.
    static std::string hotspotNameFor(std::string const& hostName);

    InfoScreen* getHotspotScreen() const { return m_hotspot_screen; }
    std::string const& getHotspotName() const { return m_hotspot_name; }

private:
    void showInstructions();
    void onButton();
    // Gives the network the mode it had before the setup.
    void restorePreviousMode();

    InfoScreen* m_hotspot_screen;
    std::string m_hotspot_name;
    bool m_instructions_shown = false;
    bool m_setup_active = false;
    // Automatic, the printer's own default, when the setup was running already.
    DBusNetwork::Mode m_previous_mode = DBusNetwork::Mode::AUTO;
    DBusNetwork::WifiSetupState m_state = DBusNetwork::WifiSetupState::UNKNOWN;
    RefreshTimer m_refresh{STATE_REFRESH_MS};
};
