/*
 * Plays the system and network services on the private bus through one MockService, whose methods
 * are short Python bodies that read and write attributes of the mocked objects. The constructor
 * registers the methods, seeds default attribute values through setSystem and setNetwork, and then
 * subscribes a proxy to a marker signal. It ends with a bus sync so that the subscription is in
 * force. deliverSystemSignal depends on that marker: it emits the test's signal, then the marker,
 * and pumps the bus until the marker counter rises. networkChanges filters the mock's network call
 * log down to the calls that change something.
 */
#include "Support/SetupServices.h"

#include "DBus/DBusNetwork.h"
#include "DBus/DBusSystem.h"
#include "DBus/Proxy.h"
#include "Support/PrivateBus.h"
#include "Support/WidgetScreen.h"

#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Path and interface under which the mock emits the marker signal that m_marker listens for.
constexpr char const* MARKER_PATH = "/test/setup_marker";
constexpr char const* MARKER_INTERFACE = "org.tavir.Test";

} // namespace

SetupServices::SetupServices() : m_mock(std::vector<std::string>{DBusSystem::SERVICE, DBusNetwork::SERVICE})
{
    // The mock's paths must equal the ones the program's proxies use; a mismatch stops the build
    // instead of leaving calls unanswered.
    static_assert(std::string_view(SYSTEM_PATH) == DBusSystem::PATH);
    static_assert(std::string_view(NETWORK_PATH) == DBusNetwork::PATH);
    m_mock.addMethod(SYSTEM_PATH, "getHostName", "", "s", "ret = self.host_name");
    m_mock.addMethod(SYSTEM_PATH, "getMachineName", "", "s", "ret = self.machine_name");
    m_mock.addMethod(SYSTEM_PATH, "getLanguage", "", "s", "ret = self.language");
    // setLanguage, checkForFirmwareUpdates and startUpdate have no body: they answer without
    // changing any attribute, and tests see them only through systemCalls().
    m_mock.addMethod(SYSTEM_PATH, "setLanguage", "s", "");
    // isDeveloperModeActive always answers False; no attribute exists to change that.
    m_mock.addMethodReturning(SYSTEM_PATH, "isDeveloperModeActive", "", "b", "False");
    m_mock.addMethod(SYSTEM_PATH, "checkForFirmwareUpdates", "s", "");
    m_mock.addMethod(SYSTEM_PATH, "startUpdate", "s", "");
    setSystem("host_name", "'printer-0a1b2c3d4e5f'");
    setSystem("machine_name", "'Workbench'");
    setSystem("language", "'en'");

    m_mock.addMethod(NETWORK_PATH, "getMode", "", "s", "ret = self.mode");
    // Setting wifi_setup_state to None makes this call fail with a D-Bus error instead of
    // answering, which gives tests a failed read.
    m_mock.addMethod(NETWORK_PATH, "getWifiSetupState", "", "s",
                     "if self.wifi_setup_state is None:\n"
                     "    raise dbus.exceptions.DBusException('no state', name='nl.orvane.Failed')\n"
                     "ret = self.wifi_setup_state");
    m_mock.addMethod(NETWORK_PATH, "setModeWifiSetup", "s", "",
                     "self.mode = 'WIFI SETUP'\nself.wifi_setup_state = 'STARTUP'");
    // Each setter stores its fixed mode text, so a later getMode returns it; for example,
    // setModeHotspot makes mode 'HOTSPOT'.
    for (auto const& [member, mode] : {std::pair<char const*, char const*>{"setModeCable", "CABLE"},
                                       {"setModeAutoConnect", "AUTO"},
                                       {"setModeWireless", "WIRELESS"},
                                       {"setModeHotspot", "HOTSPOT"},
                                       {"setModeOffline", "OFFLINE"}}) {
        m_mock.addMethod(NETWORK_PATH, member, "", "", std::string("self.mode = '") + mode + "'");
    }
    // These are the defaults every test starts from. The values are Python literals, which is why
    // the strings carry inner quotes.
    setNetwork("mode", "'AUTO'");
    setNetwork("wifi_setup_state", "'UNKNOWN'");
    // A marker sent after a signal arrives after it: when its handler has
    // run, every handler of the signal has run too.
    m_marker = std::make_unique<DBus::Proxy>("", MARKER_PATH, MARKER_INTERFACE);
    // The handler counts markers rather than setting a flag, so deliverSystemSignal can compare
    // against the count it took before each send.
    m_marker->attachSignal("Marker", [this](DBus::Message*) { ++m_markers; });
    // Without this round trip the marker's match rule could still be pending, and the first marker
    // could be missed.
    PrivateBus::sync();
}

SetupServices::~SetupServices() = default;

void SetupServices::setSystem(std::string const& name, std::string const& pythonValue)
{
    // Builds a Python assignment such as objects[...].language = 'de'. pythonValue is pasted in
    // verbatim, so a string value needs its own quotes.
    m_mock.run("objects[" + MockService::quote(SYSTEM_PATH) + "]." + name + " = " + pythonValue);
}

void SetupServices::setNetwork(std::string const& name, std::string const& pythonValue)
{
    m_mock.run("objects[" + MockService::quote(NETWORK_PATH) + "]." + name + " = " + pythonValue);
}

void SetupServices::deliverSystemSignal(std::string const& member, std::string const& signature,
                                        std::string const& arguments)
{
    // The count is taken before emitting, so a marker left over from an earlier delivery cannot
    // satisfy this wait.
    int const before = m_markers;
    m_mock.emitSignal(SYSTEM_PATH, member, signature, arguments);
    m_mock.emitSignal(MARKER_PATH, "Marker", "", "[]", MARKER_INTERFACE);
    // On a timeout the failure names the member and its arguments, and the test carries on;
    // runFrames then draws whatever state the handlers left.
    EXPECT_TRUE(PrivateBus::deliverUntil([&] { return m_markers > before; })) << member << arguments;
    WidgetScreen::runFrames();
}

std::vector<std::string> SetupServices::networkChanges()
{
    std::vector<std::string> changes;
    for (std::string const& call : m_mock.calls(NETWORK_PATH)) {
        // rfind at position 0 is a prefix test: "getMode()" is dropped while "setModeCable()" is
        // kept.
        if (call.rfind("getMode(", 0) != 0 && call.rfind("getWifiSetupState(", 0) != 0) {
            changes.push_back(call);
        }
    }
    return changes;
}
