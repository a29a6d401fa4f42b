/*
 * Tests DBusNetwork's singleton. Its mode and Wi-Fi setup texts are converted to enums, and the
 * enum values are passed around as ints. Its calls are checked over the wire against a mock
 * service and checked for neutral answers without one. Mode-change signals reach every attached
 * callback as a converted Mode. Calls that return nothing are wrapped so they fit the same
 * CallCase table as the getters.
 */
#include "DBus/DBusNetwork.h"

#include "Support/CallTable.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Mode = DBusNetwork::Mode;
using State = DBusNetwork::WifiSetupState;

constexpr char const* PATH = DBusNetwork::PATH;

DBusNetwork* network()
{
    return DBusNetwork::getInstance();
}

TEST(DBusNetworkTest, ModeAndSetupTextsConvertExactly)
{
    struct Case
    {
        char const* text;
        Mode mode;
        State state;
    };
    // Conversion needs an exact match: lowercase, an underscore for the space, or a trailing space
    // all fail. A text that matches no mode becomes OFFLINE, and one that matches no setup state
    // becomes UNKNOWN.
    Case const cases[] = {
        {"AUTO", Mode::AUTO, State::UNKNOWN},
        {"HOTSPOT", Mode::HOTSPOT, State::HOTSPOT},
        {"WIFI SETUP", Mode::WIFI_SETUP, State::UNKNOWN},
        {"WIFI_SETUP", Mode::OFFLINE, State::UNKNOWN},
        {"CABLE", Mode::CABLE, State::UNKNOWN},
        {"WIRELESS", Mode::WIRELESS, State::UNKNOWN},
        {"auto", Mode::OFFLINE, State::UNKNOWN},
        {"", Mode::OFFLINE, State::UNKNOWN},
        {"OFFLINE", Mode::OFFLINE, State::UNKNOWN},
        {"STARTUP", Mode::OFFLINE, State::STARTUP},
        {"SCAN", Mode::OFFLINE, State::SCAN},
        {"WAIT FOR NETWORK", Mode::OFFLINE, State::WAIT_FOR_NETWORK},
        {"TRY TO CONNECT", Mode::OFFLINE, State::TRY_TO_CONNECT},
        {"FAILED", Mode::OFFLINE, State::FAILED},
        {"CABLE ", Mode::OFFLINE, State::UNKNOWN},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(DBusNetwork::convertStringToMode(c.text), c.mode) << c.text;
        EXPECT_EQ(DBusNetwork::convertStringToWifiSetupState(c.text), c.state) << c.text;
    }
    // These enum values are fixed because the tables below compare modes and states as plain ints.
    EXPECT_EQ(int(Mode::HOTSPOT), 1);
    EXPECT_EQ(int(State::HOTSPOT), 3);
}

// Runs a void action and returns empty text, so a setter fits the CallCase answer slots with "" on
// both sides.
std::string nothing(void (*action)())
{
    action();
    return std::string();
}

std::vector<CallCase> networkCalls()
{
    return {
        {"mode", [] { return show(int(network()->getMode())); }, {"getMode()"}, "3", "5"},
        {"set-up state",
         [] { return show(int(network()->getWifiSetupState())); },
         {"getWifiSetupState()"},
         "4",
         "0"},
        {"auto",
         [] { return nothing([] { network()->setModeAutoConnect(); }); },
         {"setModeAutoConnect()"},
         "",
         ""},
        {"hotspot",
         [] { return nothing([] { network()->setModeHotspot(); }); },
         {"setModeHotspot()"},
         "",
         ""},
        {"WiFi set-up",
         [] { return nothing([] { network()->setModeWifiSetup("Tavir-7F3A"); }); },
         {"setModeWifiSetup('Tavir-7F3A')"},
         "",
         ""},
        {"cable", [] { return nothing([] { network()->setModeCable(); }); }, {"setModeCable()"}, "", ""},
        {"wireless",
         [] { return nothing([] { network()->setModeWireless(); }); },
         {"setModeWireless()"},
         "",
         ""},
        {"offline",
         [] { return nothing([] { network()->setModeOffline(); }); },
         {"setModeOffline()"},
         "",
         ""},
        {"connected method",
         [] { return show(network()->getConnectedMethod()); },
         {"getConnectedMethod()"},
         "'WIFI'",
         "''"},
        {"IPv4", [] { return show(network()->getIPv4()); }, {"getIPv4Address()"}, "'10.0.0.7'", "''"},
        {"IPv6", [] { return show(network()->getIPv6()); }, {"getIPv6Address()"}, "'fe80::1'", "''"},
        {"network name",
         [] { return show(network()->getNetworkName()); },
         {"getNetworkName()"},
         "'Lab WiFi'",
         "''"},
        {"MAC addresses",
         [] { return show(network()->getMacAddresses()); },
         {"getMacAddresses()"},
         "{eth0: '00:11', wlan0: '00:22'}",
         "{}"},
    };
}

TEST(DBusNetworkTest, CallsGoOverTheWireAndTheirAnswersAreRead)
{
    PrivateBus bus;
    MockService service(DBusNetwork::SERVICE);
    service.addMethodReturning(PATH, "getMode", "", "s", "'CABLE'");
    service.addMethodReturning(PATH, "getWifiSetupState", "", "s", "'WAIT FOR NETWORK'");
    service.addMethodReturning(PATH, "getConnectedMethod", "", "s", "'WIFI'");
    service.addMethodReturning(PATH, "getIPv4Address", "", "s", "'10.0.0.7'");
    service.addMethodReturning(PATH, "getIPv6Address", "", "s", "'fe80::1'");
    service.addMethodReturning(PATH, "getNetworkName", "", "s", "'Lab WiFi'");
    service.addMethodReturning(PATH, "getMacAddresses", "", "a{ss}", "{'wlan0': '00:22', 'eth0': '00:11'}");
    // The setters are registered with no arguments and no return value, so any stray argument
    // would make the service refuse the call.
    for (char const* method :
         {"setModeAutoConnect", "setModeHotspot", "setModeCable", "setModeWireless", "setModeOffline"}) {
        service.addMethod(PATH, method, "", "");
    }
    service.addMethod(PATH, "setModeWifiSetup", "s", "");
    expectCallsAndAnswers(service, PATH, networkCalls());
}

TEST(DBusNetworkTest, WithoutTheServiceEveryCallGivesItsNeutralValue)
{
    PrivateBus bus;
    expectNeutralAnswers(networkCalls());
}

TEST(DBusNetworkTest, ModeChangesReachEveryCallbackConverted)
{
    PrivateBus bus;
    MockService service(DBusNetwork::SERVICE);
    std::vector<std::string> log;
    network()->attachModeChanged([&](Mode mode) { log.push_back("first " + std::to_string(int(mode))); });
    network()->attachModeChanged([&](Mode mode) { log.push_back("second " + std::to_string(int(mode))); });
    // Waits until both subscriptions are active before any signal is sent.
    PrivateBus::sync();

    struct Case
    {
        char const* signature;
        char const* arguments;
        Mode expected;
    };
    // A signal without arguments converts as the empty text does, to OFFLINE.
    for (auto const& c : {Case{"s", "['CABLE']", Mode::CABLE}, Case{"s", "['WIFI SETUP']", Mode::WIFI_SETUP},
                          Case{"", "[]", Mode::OFFLINE}}) {
        log.clear();
        service.emitSignal(PATH, "modeChanged", c.signature, c.arguments);
        // Delivery is pumped until both callbacks have logged, so the wait ends only after each
        // has received the mode.
        ASSERT_TRUE(PrivateBus::deliverUntil([&] { return log.size() == 2; })) << c.arguments;
        std::string const mode = std::to_string(int(c.expected));
        EXPECT_EQ(log, (std::vector<std::string>{"first " + mode, "second " + mode})) << c.arguments;
    }
}

} // namespace
