/*
 * Checks NetworkMenu, its connection-status screen and its WiFi setup entry against a network
 * service double whose methods return Python attributes that set() assigns. The fixture subscribes
 * its own mode-change callback after the menu's, so announceMode can wait until the menu has
 * handled an announcement and then compare the three checkboxes with boxesFor. The tests cover
 * which mode setter a press calls, the description of each entry per mode, what the status screen
 * reads and how often, and chooseMacAddress's choice of interface.
 */
#include "Menus/NetworkMenu.h"

#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/NetworkStateInfoScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Wizards/WifiSetupWizard.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The network service as a double: a mode, an address, a network name, a
// connection method and MAC addresses that a test sets; the mode setters
// switch the mode and announce it, unless the test makes them refuse.
class NetworkMenuTest : public MenuFixture
{
protected:
    // The connection status and the WiFi setup come before the boxes.
    static constexpr int FIRST_BOX = 2;

    // Every answer is read from an attribute of the double when the call arrives, so set() changes
    // the next answer without registering the method again.
    void SetUp() override
    {
        MenuFixture::SetUp();
        services.addMethod(DBusNetwork::PATH, "getMode", "", "s", "ret = self.mode");
        services.addMethod(DBusNetwork::PATH, "getIPv4Address", "", "s", "ret = self.address");
        services.addMethod(DBusNetwork::PATH, "getNetworkName", "", "s", "ret = self.name");
        services.addMethod(DBusNetwork::PATH, "getConnectedMethod", "", "s", "ret = self.method");
        services.addMethod(DBusNetwork::PATH, "getMacAddresses", "", "a{ss}",
                           "ret = dbus.Dictionary(self.macs, signature='ss')");
        // Each setter switches the mode and announces it only while obey is true. With obey false
        // the call still succeeds but nothing changes, which is how a refused switch is modelled.
        for (auto const& [setter, mode] : std::map<std::string, std::string>{{"setModeCable", "CABLE"},
                                                                             {"setModeWireless", "WIRELESS"},
                                                                             {"setModeHotspot", "HOTSPOT"},
                                                                             {"setModeOffline", "OFFLINE"}}) {
            services.addMethod(DBusNetwork::PATH, setter, "", "",
                               "if self.obey:\n"
                               "    self.mode = '" +
                                   mode +
                                   "'\n"
                                   "    self.EmitSignal('nl.orvane', 'modeChanged', 's', [self.mode])");
        }
        services.addMethodReturning(DBusSystem::PATH, "getMachineName", "", "s", "'Workshop printer'");
        services.addMethodReturning(DBusSystem::PATH, "getHostName", "", "s", "'orvane-3f2a'");
        set("mode", "'AUTO'");
        set("address", "'192.0.2.17'");
        set("name", "'Workshop'");
        set("method", "'CABLE'");
        set("macs", "{'eth0': '02:00:5e:10:00:01', 'wlan0': '02:00:5e:10:00:02'}");
        set("obey", "True");
        menu = new NetworkMenu(root());
        // Registered after the menu's, so it counts the announcements the menu has heard.
        DBusNetwork::getInstance()->attachModeChanged([this](DBusNetwork::Mode) { ++heard; });
        PrivateBus::sync();
    }

    void set(std::string const& field, std::string const& pythonValue)
    {
        onObject(DBusNetwork::PATH, "self." + field + " = " + pythonValue);
    }
    // The mode as the service announces it, once the menu has heard it.
    void announceMode(std::string const& mode)
    {
        set("mode", MockService::quote(mode));
        // The counter is read before delivery, and deliverUntil pumps the bus until the fixture's
        // callback has run. Since that callback comes after the menu's, the menu has already
        // updated its boxes by then.
        services.emitSignal(DBusNetwork::PATH, "modeChanged", "s", "[" + MockService::quote(mode) + "]");
        int const before = heard;
        ASSERT_TRUE(PrivateBus::deliverUntil([this, before] { return heard > before; })) << mode;
        EXPECT_TRUE(modeHeard(mode)) << mode;
    }
    bool modeHeard(std::string const& mode)
    {
        std::vector<std::string> const boxes = boxesFor(mode);
        std::vector<std::string> const shown = texts(menu);
        // Takes the three checkbox texts that follow the status and setup entries.
        return std::vector<std::string>(shown.begin() + FIRST_BOX, shown.begin() + FIRST_BOX + 3) == boxes;
    }
    static std::vector<std::string> boxesFor(std::string const& mode)
    {
        // AUTO ticks both LAN cable and WiFi. The comparison is case sensitive, so "auto", WIFI
        // SETUP, OFFLINE and an empty mode tick no box.
        bool const cable = mode == "AUTO" || mode == "CABLE";
        bool const wifi = mode == "AUTO" || mode == "WIRELESS";
        bool const hotspot = mode == "HOTSPOT";
        return {std::string(cable ? "[x]" : "[ ]") + " LAN cable",
                std::string(wifi ? "[x]" : "[ ]") + " WiFi",
                std::string(hotspot ? "[x]" : "[ ]") + " WiFi Hotspot"};
    }
    std::vector<std::string> networkCalls()
    {
        std::vector<std::string> result;
        for (std::string const& call : callsOn(DBusNetwork::PATH)) {
            result.push_back(call);
        }
        return result;
    }

    NetworkMenu* menu = nullptr;
    int heard = 0;
};

TEST_F(NetworkMenuTest, TheBoxesShowTheServicesModeWhenAnnouncedAndWhenTheMenuOpens)
{
    EXPECT_EQ(menu->getTitleBar()->getText().toUtf8(), "Network");
    char const* const modes[] = {"AUTO", "HOTSPOT", "WIFI SETUP", "CABLE", "WIRELESS", "OFFLINE", "auto", ""};
    for (char const* mode : modes) {
        announceMode(mode);
        std::vector<std::string> expected{"Connection status", "Run WiFi setup"};
        for (std::string const& box : boxesFor(mode)) {
            expected.push_back(box);
        }
        expected.emplace_back("< Return");
        EXPECT_EQ(texts(menu), expected) << "announced " << mode;
    }
    // Toggled by hand, the boxes go back to the service's mode when the menu opens.
    for (char const* mode : modes) {
        set("mode", MockService::quote(mode));
        // The boxes are forced to HOTSPOT by hand. Opening must then show the service's mode
        // instead, which proves that opening reads the mode again.
        menu->setNetworkMode(DBusNetwork::Mode::HOTSPOT);
        open(menu);
        EXPECT_TRUE(modeHeard(mode)) << "opened in " << mode;
        close(menu);
    }
}

// A press switches the network off only when the service is exactly in that box's mode. AUTO
// counts as in none of them, so the cable box in AUTO calls setModeCable, and WIFI SETUP's hotspot
// box calls setModeHotspot.
TEST_F(NetworkMenuTest, APressSwitchesToItsKindOrOffWhenTheServiceIsInItAlready)
{
    struct Case
    {
        char const* mode;
        int entry;
        char const* call;
        char const* after;
    } const cases[] = {
        {"AUTO", 0, "setModeCable()", "CABLE"},           {"CABLE", 0, "setModeOffline()", "OFFLINE"},
        {"WIRELESS", 0, "setModeCable()", "CABLE"},       {"AUTO", 1, "setModeWireless()", "WIRELESS"},
        {"WIRELESS", 1, "setModeOffline()", "OFFLINE"},   {"HOTSPOT", 1, "setModeWireless()", "WIRELESS"},
        {"OFFLINE", 2, "setModeHotspot()", "HOTSPOT"},    {"HOTSPOT", 2, "setModeOffline()", "OFFLINE"},
        {"WIFI SETUP", 2, "setModeHotspot()", "HOTSPOT"},
    };
    for (auto const& c : cases) {
        set("mode", MockService::quote(c.mode));
        open(menu);
        select(menu, FIRST_BOX + c.entry);
        services.clearCalls();
        knob.press();
        std::vector<std::string> const calls = networkCalls();
        // The mode is asked first, and again after the switch for the boxes.
        ASSERT_GE(calls.size(), 3u) << c.mode << " " << c.entry;
        EXPECT_EQ(calls[0], "getMode()");
        EXPECT_EQ(calls[1], c.call) << c.mode << " " << c.entry;
        EXPECT_EQ(calls[2], "getMode()");
        EXPECT_TRUE(modeHeard(c.after)) << c.mode << " " << c.entry;
        close(menu);
    }
}

// setModeWireless is called but the mode stays CABLE, so after the press the WiFi box is unticked
// again.
TEST_F(NetworkMenuTest, ARefusedSwitchLeavesTheBoxesAsTheServiceHasThem)
{
    set("mode", "'CABLE'");
    set("obey", "False");
    open(menu);
    select(menu, FIRST_BOX + 1);
    knob.press();
    EXPECT_TRUE(modeHeard("CABLE"));
    EXPECT_FALSE(dynamic_cast<GuiListEntryCheckbox*>(entry(menu, FIRST_BOX + 1))->getValue());
}

// The rows are: status, setup, cable, WiFi, hotspot and return. The status row shows the address
// whenever there is one. The cable row shows the address only in CABLE mode, the WiFi row the
// network name only in WIRELESS, and the hotspot row the name only in HOTSPOT, with fixed texts
// otherwise. AUTO shows none of these.
TEST_F(NetworkMenuTest, DescriptionsFollowTheMode)
{
    struct Case
    {
        char const* mode;
        char const* address;
        char const* name;
        std::vector<std::string> descriptions;
    } const cases[] = {
        {"CABLE",
         "192.0.2.17",
         "",
         {"192.0.2.17", "", "192.0.2.17", "Not connected", "Run stand-alone hotspot", ""}},
        {"CABLE",
         "",
         "",
         {"Not connected", "", "Not connected", "Not connected", "Run stand-alone hotspot", ""}},
        {"WIRELESS",
         "10.0.0.7",
         "Workshop",
         {"10.0.0.7", "", "Not connected", "Workshop", "Run stand-alone hotspot", ""}},
        {"WIRELESS",
         "",
         "",
         {"Not connected", "", "Not connected", "Not connected", "Run stand-alone hotspot", ""}},
        {"HOTSPOT",
         "10.42.0.1",
         "Orvane-Dual",
         {"10.42.0.1", "", "Not connected", "Not connected", "Orvane-Dual", ""}},
        {"AUTO",
         "192.0.2.17",
         "Workshop",
         {"192.0.2.17", "", "Not connected", "Not connected", "Run stand-alone hotspot", ""}},
        {"OFFLINE",
         "",
         "",
         {"Not connected", "", "Not connected", "Not connected", "Run stand-alone hotspot", ""}},
    };
    for (auto const& c : cases) {
        set("mode", MockService::quote(c.mode));
        set("address", MockService::quote(c.address));
        set("name", MockService::quote(c.name));
        EXPECT_EQ(descriptions(menu), c.descriptions) << c.mode << " " << c.address;
    }
}

// Five seconds at rest make no calls at all. The later address is only seen because the
// announcement makes the menu read the mode and the address again.
TEST_F(NetworkMenuTest, DescriptionsAskTheServiceWhenSelectedOrAnnouncedNeverAtRest)
{
    set("mode", "'CABLE'");
    open(menu);
    select(menu, FIRST_BOX);
    EXPECT_EQ(shownDescription(menu), "192.0.2.17");

    services.clearCalls();
    for (int i = 0; i < 5; ++i) {
        time.advance(1000);
        Knob::pass(10);
    }
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "at rest";

    // An address that arrives later shows when the mode is announced.
    set("address", "'192.0.2.99'");
    announceMode("CABLE");
    Knob::pass();
    EXPECT_EQ(shownDescription(menu), "192.0.2.99");
    EXPECT_EQ(networkCalls(), (std::vector<std::string>{"getMode()", "getIPv4Address()"}));
}

// Entry 1 opens the wizard, which switches the service into WiFi setup with a fixed argument. A
// second press cancels it, and setModeAutoConnect puts the mode back to AUTO.
TEST_F(NetworkMenuTest, RunWifiSetupOpensTheSetupWhichClosesBackToTheMenu)
{
    services.addMethod(DBusNetwork::PATH, "setModeWifiSetup", "s", "", "self.mode = 'WIFI SETUP'");
    services.addMethodReturning(DBusNetwork::PATH, "getWifiSetupState", "", "s", "'STARTUP'");
    services.addMethod(DBusNetwork::PATH, "setModeAutoConnect", "", "", "self.mode = 'AUTO'");
    open(menu);
    select(menu, 1);
    services.clearCalls();
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu->getWifiSetupWizard());
    EXPECT_EQ(networkCalls(),
              (std::vector<std::string>{"getMode()", "getMode()", "setModeWifiSetup('KX-PRINTER')",
                                        "getWifiSetupState()"}));
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu);
    EXPECT_TRUE(modeHeard("AUTO")) << "cancelled, the network is back in its mode from before";
}

// The first entry is selected on opening, so a press shows the status screen. Turning the knob
// scrolls the text, and only the button closes the screen.
TEST_F(NetworkMenuTest, ConnectionStatusShowsTheNetworkAndClosesWithItsButton)
{
    open(menu);
    knob.press();
    NetworkStateInfoScreen* status = menu->getStateInfoScreen();
    EXPECT_EQ(activeScreen(), status);
    Knob::pass();
    EXPECT_GOLDEN_FRAME("network_status");

    // The text is taller than the screen: the knob scrolls it, the button closes it.
    knob.turn(100);
    EXPECT_EQ(activeScreen(), status);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), menu);
}

// The connection method picks the interface first: CABLE or ETHERNET give eth0, and WIFI or
// HOTSPOT give wlan0. A method of NONE or an empty method falls back on the mode: CABLE gives
// eth0, WIRELESS or HOTSPOT give wlan0, and the other modes give dashes. A missing interface or an
// empty address also gives dashes, but a non-empty address is shown as it stands.
TEST(NetworkStateInfoScreenTest, TheMacAddressIsThatOfTheInterfaceInUse)
{
    using Mode = DBusNetwork::Mode;
    std::map<std::string, std::string> const both{{"eth0", "02:00:5e:10:00:01"},
                                                  {"wlan0", "02:00:5e:10:00:02"}};
    std::map<std::string, std::string> const cableOnly{{"eth0", "02:00:5e:10:00:01"}};
    std::map<std::string, std::string> const malformed{{"eth0", ""}, {"wlan0", "not an address"}};
    struct Case
    {
        char const* method;
        Mode mode;
        std::map<std::string, std::string> const& addresses;
        char const* shown;
    } const cases[] = {
        {"CABLE", Mode::OFFLINE, both, "02:00:5e:10:00:01"},
        {"WIFI", Mode::CABLE, both, "02:00:5e:10:00:02"},
        {"HOTSPOT", Mode::AUTO, both, "02:00:5e:10:00:02"},
        {"ETHERNET", Mode::WIRELESS, both, "02:00:5e:10:00:01"},
        {"NONE", Mode::CABLE, both, "02:00:5e:10:00:01"},
        {"NONE", Mode::HOTSPOT, both, "02:00:5e:10:00:02"},
        {"NONE", Mode::WIRELESS, both, "02:00:5e:10:00:02"},
        {"NONE", Mode::AUTO, both, "--:--:--:--:--:--"},
        {"NONE", Mode::WIFI_SETUP, both, "--:--:--:--:--:--"},
        {"NONE", Mode::OFFLINE, both, "--:--:--:--:--:--"},
        // No answer about the method counts as none.
        {"", Mode::OFFLINE, both, "--:--:--:--:--:--"},
        {"", Mode::CABLE, both, "02:00:5e:10:00:01"},
        {"WIFI", Mode::WIRELESS, cableOnly, "--:--:--:--:--:--"},
        {"CABLE", Mode::CABLE, {}, "--:--:--:--:--:--"},
        {"CABLE", Mode::CABLE, malformed, "--:--:--:--:--:--"},
        {"WIFI", Mode::WIRELESS, malformed, "not an address"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(NetworkStateInfoScreen::chooseMacAddress(c.addresses, c.method, c.mode), c.shown)
            << c.method << " " << static_cast<int>(c.mode);
    }
}

// Showing the screen reads six values. After that, only the address and the connection method are
// polled, at 500 ms and not at 499, and the MAC line follows the polled method. The "Connected:"
// line follows the mode, which is read only when the screen is shown or a new mode is announced.
TEST_F(NetworkMenuTest, TheStatusScreenReadsItsValuesWhenShownAndTheAddressTwiceASecond)
{
    NetworkStateInfoScreen* status = menu->getStateInfoScreen();
    set("mode", "'OFFLINE'");
    set("method", "'NONE'");
    set("address", "''");
    open(menu);
    services.clearCalls();
    open(status);
    std::string const offline =
        "Connected: Unknown\nPrinter name:\nWorkshop printer\nHostname:\norvane-3f2a\n"
        "IP address:\nNot connected\nMAC address:\n--:--:--:--:--:--";
    EXPECT_EQ(status->getInfoText().toUtf8(), offline);
    EXPECT_EQ(calls().size(), 6u) << "six values when it comes forward";

    // The address and the connection method are read again twice a second.
    set("address", "'192.0.2.17'");
    set("method", "'CABLE'");
    services.clearCalls();
    time.advance(499);
    Knob::pass(10);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    time.advance(1);
    Knob::pass(10);
    EXPECT_EQ(calls(), (std::vector<std::string>{"/nl/orvane/network getIPv4Address()",
                                                 "/nl/orvane/network getConnectedMethod()"}));
    EXPECT_EQ(status->getInfoText().toUtf8(),
              "Connected: Unknown\nPrinter name:\nWorkshop printer\nHostname:\norvane-3f2a\n"
              "IP address:\n192.0.2.17\nMAC address:\n02:00:5e:10:00:01");

    // A new mode reads everything again.
    services.clearCalls();
    announceMode("CABLE");
    Knob::pass();
    EXPECT_EQ(calls().size(), 6u);
    EXPECT_EQ(status->getInfoText().toUtf8(),
              "Connected: Cable\nPrinter name:\nWorkshop printer\nHostname:\norvane-3f2a\n"
              "IP address:\n192.0.2.17\nMAC address:\n02:00:5e:10:00:01");
}

} // namespace
