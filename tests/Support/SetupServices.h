#pragma once

#include "Support/MockService.h"

#include <memory>
#include <string>
#include <vector>

namespace DBus {
class Proxy;
}

// The system and network services as the setup pages meet them, played by
// one MockService: the host, machine and language names, the firmware
// check and update, and the network's modes with its WiFi-setup state. The
// answers are attributes of the objects, set with setSystem and setNetwork:
//   system:  host_name, machine_name, language
//   network: mode (a mode text), wifi_setup_state (a state text, or None for
//            a failed call)
// A mode set through the bus is stored; setModeWifiSetup starts in "STARTUP".
// Start a PrivateBus first.
class SetupServices
{
public:
    SetupServices();
    ~SetupServices();
    SetupServices(SetupServices const&) = delete;
    SetupServices& operator=(SetupServices const&) = delete;

    void setSystem(std::string const& name, std::string const& pythonValue);
    void setNetwork(std::string const& name, std::string const& pythonValue);

    // Sends a signal of the system service, waits until the program has
    // handled it, and draws a frame.
    void deliverSystemSignal(std::string const& member, std::string const& signature,
                             std::string const& arguments);

    std::vector<std::string> systemCalls() { return m_mock.calls(SYSTEM_PATH); }
    std::vector<std::string> networkCalls() { return m_mock.calls(NETWORK_PATH); }
    // The network calls without the reads of mode and state.
    std::vector<std::string> networkChanges();
    void clearCalls() { m_mock.clearCalls(); }

private:
    static constexpr char const* SYSTEM_PATH = "/nl/orvane/system";
    static constexpr char const* NETWORK_PATH = "/nl/orvane/network";

    MockService m_mock;
    std::unique_ptr<DBus::Proxy> m_marker;
    int m_markers = 0;
};
