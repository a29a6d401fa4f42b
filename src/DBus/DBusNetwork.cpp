/*
 * Each method turns into one call on the network service's proxy: it is sent and the reply is read
 * at once, so nothing is cached. Mode and set-up state texts become enumerations through fixed
 * lookup tables. The "modeChanged" signal goes through the same mode table before it reaches every
 * callback added with attachModeChanged.
 */
#include "DBus/DBusNetwork.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

DBusNetwork* DBusNetwork::getInstance()
{
    // The instance is created on first use and never deleted, so the proxy and its signal
    // subscription last for the whole program. A function-local static is initialised only once,
    // even when the first calls come at the same time.
    static DBusNetwork* instance = new DBusNetwork();
    return instance;
}

DBusNetwork::DBusNetwork() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{
    // The lambda holds this, which stays valid because the instance is never destroyed. A signal
    // text that the table lacks reaches the callbacks as OFFLINE, just as getMode would give.
    m_proxy->attachSignal("modeChanged", [this](DBus::Message* message) {
        m_mode_callbacks.call(convertStringToMode(message->readString()));
    });
}

DBusNetwork::Mode DBusNetwork::convertStringToMode(std::string const& text)
{
    static std::map<std::string, Mode> const modes{
        {"AUTO", Mode::AUTO},   {"HOTSPOT", Mode::HOTSPOT},   {"WIFI SETUP", Mode::WIFI_SETUP},
        {"CABLE", Mode::CABLE}, {"WIRELESS", Mode::WIRELESS},
    };
    auto const found = modes.find(text);
    // Example: "WIFI_SETUP" or "Wifi Setup" miss the table and give OFFLINE. The table is built
    // once, on the first conversion.
    return found != modes.end() ? found->second : Mode::OFFLINE;
}

DBusNetwork::WifiSetupState DBusNetwork::convertStringToWifiSetupState(std::string const& text)
{
    static std::map<std::string, WifiSetupState> const states{
        {"STARTUP", WifiSetupState::STARTUP},
        {"SCAN", WifiSetupState::SCAN},
        {"HOTSPOT", WifiSetupState::HOTSPOT},
        {"WAIT FOR NETWORK", WifiSetupState::WAIT_FOR_NETWORK},
        {"TRY TO CONNECT", WifiSetupState::TRY_TO_CONNECT},
        {"FAILED", WifiSetupState::FAILED},
    };
    auto const found = states.find(text);
    return found != states.end() ? found->second : WifiSetupState::UNKNOWN;
}

std::string DBusNetwork::callForString(char const* method)
{
    auto call = m_proxy->createCall(method);
    call->call();
    // The reply is read whether or not call() reported success, so the converters' defaults are
    // what callers see without an answer.
    return call->readString();
}

void DBusNetwork::callWithoutArguments(char const* method)
{
    // Whether the call succeeded is dropped; none of the setModeX methods report a result.
    m_proxy->createCall(method)->call();
}

DBusNetwork::Mode DBusNetwork::getMode()
{
    return convertStringToMode(callForString("getMode"));
}

DBusNetwork::WifiSetupState DBusNetwork::getWifiSetupState()
{
    return convertStringToWifiSetupState(callForString("getWifiSetupState"));
}

void DBusNetwork::setModeAutoConnect()
{
    callWithoutArguments("setModeAutoConnect");
}

void DBusNetwork::setModeHotspot()
{
    callWithoutArguments("setModeHotspot");
}

void DBusNetwork::setModeWifiSetup(std::string const& name)
{
    // The network name is the only argument, and nothing is read back.
    auto call = m_proxy->createCall("setModeWifiSetup");
    call->param(name);
    call->call();
}

void DBusNetwork::setModeCable()
{
    callWithoutArguments("setModeCable");
}

void DBusNetwork::setModeWireless()
{
    callWithoutArguments("setModeWireless");
}

void DBusNetwork::setModeOffline()
{
    callWithoutArguments("setModeOffline");
}

std::string DBusNetwork::getConnectedMethod()
{
    return callForString("getConnectedMethod");
}

std::string DBusNetwork::getIPv4()
{
    return callForString("getIPv4Address");
}

std::string DBusNetwork::getIPv6()
{
    return callForString("getIPv6Address");
}

std::string DBusNetwork::getNetworkName()
{
    return callForString("getNetworkName");
}

std::map<std::string, std::string> DBusNetwork::getMacAddresses()
{
    auto call = m_proxy->createCall("getMacAddresses");
    call->call();
    return call->readStringStringDictionary();
}

void DBusNetwork::attachModeChanged(std::function<void(Mode)> callback)
{
    // Callbacks only accumulate; nothing here removes one.
    m_mode_callbacks.add(std::move(callback));
}
