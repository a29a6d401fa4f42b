/*
 * Reads network and system state into members and builds the screen text from them. In onUpdate,
 * the stale flag (set on focus gain and by the mode-changed callback) leads to readEverything,
 * which also reads the address. Otherwise the address and connection method are read again once
 * ADDRESS_REFRESH_MS has passed since the last read. showText formats every member through
 * MetaDataHelper, and chooseMacAddress picks the MAC address by interface name.
 */
#include "Menus/NetworkStateInfoScreen.h"

#include "Clock.h"
#include "DBus/DBusSystem.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

NetworkStateInfoScreen::NetworkStateInfoScreen(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString())
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
    // The callback only marks the data stale; the reading happens in the next onUpdate.
    DBusNetwork::getInstance()->attachModeChanged([this](DBusNetwork::Mode) { m_everything_stale = true; });
}

void NetworkStateInfoScreen::onFocusGained(FocusSource source)
{
    // Everything is read again on the first update after the screen comes forward.
    m_everything_stale = true;
    InfoScreen::onFocusGained(source);
}

void NetworkStateInfoScreen::onUpdate()
{
    InfoScreen::onUpdate();
    if (m_everything_stale) {
        readEverything();
        showText();
    } else if (getMilliseconds() - m_address_read_at >= ADDRESS_REFRESH_MS) {
        readAddress();
        showText();
    }
}

void NetworkStateInfoScreen::readEverything()
{
    m_everything_stale = false;
    DBusNetwork* network = DBusNetwork::getInstance();
    DBusSystem* system = DBusSystem::getInstance();
    m_mode = network->getMode();
    m_machine_name = system->getMachineName();
    m_host_name = system->getHostName();
    m_mac_addresses = network->getMacAddresses();
    readAddress();
}

void NetworkStateInfoScreen::readAddress()
{
    // The time is taken here, so the full read from readEverything also restarts the address
    // interval.
    m_address_read_at = getMilliseconds();
    m_address = DBusNetwork::getInstance()->getIPv4();
    m_connected_method = DBusNetwork::getInstance()->getConnectedMethod();
}

void NetworkStateInfoScreen::showText()
{
    MetaDataHelper* helper = MetaDataHelper::getInstance();
    // Set only when it differs, so the label keeps its layout and scroll position.
    setInfoText(getTranslation("@info:status",
                               "Connected: {0}\nPrinter name:\n{1}\nHostname:\n{2}\nIP address:\n{3}\nMAC "
                               "address:\n{4}")
                    .format({helper->getNetworkConnectionType(m_mode), UnicodeString(m_machine_name),
                             UnicodeString(m_host_name), helper->getNetworkIpAddressData(m_address),
                             UnicodeString(chooseMacAddress(m_mac_addresses, m_connected_method, m_mode))}));
}

std::string NetworkStateInfoScreen::chooseMacAddress(std::map<std::string, std::string> const& addresses,
                                                     std::string const& connectedMethod,
                                                     DBusNetwork::Mode mode)
{
    std::string interface;
    // A non-empty method other than "NONE" decides alone: "WIFI" or "HOTSPOT" gives wlan0, and any
    // other value gives eth0. Example: method "NONE" with mode WIRELESS gives wlan0.
    if (!connectedMethod.empty() && connectedMethod != "NONE") {
        interface = connectedMethod == "WIFI" || connectedMethod == "HOTSPOT" ? "wlan0" : "eth0";
    } else if (mode == DBusNetwork::Mode::CABLE) {
        interface = "eth0";
    } else if (mode == DBusNetwork::Mode::HOTSPOT || mode == DBusNetwork::Mode::WIRELESS) {
        interface = "wlan0";
    } else {
        // With no usable method, AUTO, OFFLINE and any other mode give the placeholder.
        return NO_MAC_ADDRESS;
    }
    auto const address = addresses.find(interface);
    // An interface the service does not list has no address to show.
    return address == addresses.end() || address->second.empty() ? NO_MAC_ADDRESS : address->second;
}
