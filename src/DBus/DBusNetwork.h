#pragma once

#include "DBus/CallbackList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace DBus {
class Proxy;
}

// The network service: how the printer is connected, the progress of WiFi
// set-up, and addresses and names. Modes and set-up states travel as texts
// and become enumerations here.
class DBusNetwork
{
public:
    static constexpr char const* SERVICE = "nl.orvane.network";
    static constexpr char const* PATH = "/nl/orvane/network";
    static constexpr char const* INTERFACE = "nl.orvane";

    // Scoped, since both enumerations have a HOTSPOT.
    enum class Mode
    {
        AUTO = 0,
        HOTSPOT = 1,
        WIFI_SETUP = 2,
        CABLE = 3,
        WIRELESS = 4,
        OFFLINE = 5,
    };

    enum class WifiSetupState
    {
        UNKNOWN = 0,
        STARTUP = 1,
        SCAN = 2,
        HOTSPOT = 3,
        WAIT_FOR_NETWORK = 4,
        TRY_TO_CONNECT = 5,
        FAILED = 6,
    };

    static DBusNetwork* getInstance();

    // OFFLINE without an answer.
    Mode getMode();
    // UNKNOWN without an answer.
    WifiSetupState getWifiSetupState();
    void setModeAutoConnect();
    void setModeHotspot();
    void setModeWifiSetup(std::string const& name);
    void setModeCable();
    void setModeWireless();
    void setModeOffline();
    std::string getConnectedMethod();
    std::string getIPv4();
    std::string getIPv6();
    std::string getNetworkName();
    std::map<std::string, std::string> getMacAddresses();

    void attachModeChanged(std::function<void(Mode)> callback);

    // Exact, case-sensitive: "WIFI SETUP" (with a blank) is WIFI_SETUP, and
    // any text not in the table is OFFLINE (or UNKNOWN).
    static Mode convertStringToMode(std::string const& text);
    static WifiSetupState convertStringToWifiSetupState(std::string const& text);

private:
    DBusNetwork();
    std::string callForString(char const* method);
    void callWithoutArguments(char const* method);

    std::unique_ptr<DBus::Proxy> m_proxy;
    CallbackList<Mode> m_mode_callbacks;
};
