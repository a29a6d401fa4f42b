#pragma once

#include "DBus/DBusNetwork.h"
#include "Menus/Components/InfoScreen.h"

#include <cstdint>
#include <map>
#include <string>

// How the printer is connected: the connection type, the printer's and the
// host's names, the IP address and the MAC address of the interface in use.
// Everything is read when the screen comes forward and again when the
// network service announces a new mode; the address and the connection
// method, which change without an announcement (an address arrives a while
// after the mode changed), are read again twice a second while it is shown.
class NetworkStateInfoScreen : public InfoScreen
{
public:
    static constexpr std::uint64_t ADDRESS_REFRESH_MS = 500;
    // The MAC address shown when no interface is in use or its address is unknown.
    static constexpr char const* NO_MAC_ADDRESS = "--:--:--:--:--:--";

    explicit NetworkStateInfoScreen(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;
    void onUpdate() override;

    // The MAC address of the interface in use: the connection method tells
    // it ("WIFI" and "HOTSPOT" use wlan0, any other eth0) unless it is
    // "NONE" or unknown, and then the mode does.
    static std::string chooseMacAddress(std::map<std::string, std::string> const& addresses,
                                        std::string const& connectedMethod, DBusNetwork::Mode mode);

private:
    void readEverything();
    void readAddress();
    void showText();

    DBusNetwork::Mode m_mode = DBusNetwork::Mode::OFFLINE;
    std::string m_machine_name;
    std::string m_host_name;
    std::map<std::string, std::string> m_mac_addresses;
    std::string m_address;
    std::string m_connected_method;
    bool m_everything_stale = true;
    std::uint64_t m_address_read_at = 0;
};
