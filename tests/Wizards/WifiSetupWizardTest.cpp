/*
 * Checks the wifi setup wizard against a mocked network service. It covers the hotspot name
 * derived from the host name, the text and single button shown for each reported state and network
 * mode, and the mode calls made on open, retry and cancel. SetUp builds a fault screen and then
 * the wizard over the same initial screen, and open() shows the wizard and passes a frame.
 * report() sets the state the service returns, advances time by the refresh interval and passes
 * two frames, so each report is read and its screen drawn. Tests then read back the network calls
 * the mock recorded.
 */
#include "Wizards/WifiSetupWizard.h"

#include "Gui/GuiWindow.h"
#include "Support/GoldenFrame.h"
#include "Support/ScreenProbe.h"
#include "Support/SetupServices.h"
#include "Support/WizardFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr char const* CREATING = "Printer is creating a WiFi hotspot. This will take a minute.";
constexpr char const* HOTSPOT_CREATED =
    "WiFi hotspot created. Use a computer or smartphone to connect to this printer.";
constexpr char const* INSTRUCTIONS = "Select WiFi network\n\"KX-3d4e5f\"\nand open a browser.";
constexpr char const* ATTEMPTING = "Attempting to connect to the WiFi network. This takes a minute.";
constexpr char const* FAILED = "Connection to WiFi network failed.";
constexpr char const* CONNECTED = "Connected to WiFi network. This printer is named:\n\"Workbench\"";

class WifiSetupWizardTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // Created first, so it covers the setup while shown, as a fault does.
        cover = new InfoScreen(window()->getInitialScreen(), UnicodeString(), "A fault");
        setup = new WifiSetupWizard(window()->getInitialScreen());
        PrivateBus::sync();
    }

    void open()
    {
        setup->show();
        Knob::pass();
    }
    // The service reports state; the screen reads it within half a second,
    // and a screen it shows then is in front in the frame after.
    void report(std::string const& pythonState)
    {
        network.setNetwork("wifi_setup_state", pythonState);
        time.advance(WifiSetupWizard::STATE_REFRESH_MS);
        Knob::pass(2);
    }
    GuiScreen* front() { return window()->getActiveScreen(); }
    std::string frontText() { return ScreenProbe::labels(front()).at(0); }
    std::vector<std::string> frontButtons() { return ScreenProbe::buttons(front()); }
    long stateReads()
    {
        // Counts only the state reads among all recorded network calls, so mode changes and other
        // calls are left out.
        auto const calls = network.networkCalls();
        return std::count(calls.begin(), calls.end(), "getWifiSetupState()");
    }

    // Mock of the network service; tests set its state and mode and inspect its calls.
    SetupServices network;
    InfoScreen* cover = nullptr;
    WifiSetupWizard* setup = nullptr;
};

TEST_F(WifiSetupWizardTest, TheHotspotIsNamedAfterThePrintersPartOfTheHostName)
{
    struct Case
    {
        char const* hostName;
        char const* hotspot;
    } const cases[] = {
        {"printer-0a1b2c3d4e5f", "KX-3d4e5f"},
        {"printer-0a1b2c3", "KX-3"},
        {"a-b-c-d-e-f", "KX-e-f"},
        {"printer-0a1b2c", WifiSetupWizard::FALLBACK_HOTSPOT_NAME},
        {"printer-", WifiSetupWizard::FALLBACK_HOTSPOT_NAME},
        {"printer", WifiSetupWizard::FALLBACK_HOTSPOT_NAME},
        {"-", WifiSetupWizard::FALLBACK_HOTSPOT_NAME},
        {"", WifiSetupWizard::FALLBACK_HOTSPOT_NAME},
    };
    // The expected names take the part after the host name's first dash and drop its first six
    // characters: "0a1b2c3d4e5f" leaves "3d4e5f" and "b-c-d-e-f" leaves "e-f". When nothing is
    // left, or there is no dash, the fallback name is used.
    for (auto const& c : cases) {
        EXPECT_EQ(WifiSetupWizard::hotspotNameFor(c.hostName), c.hotspot) << c.hostName;
    }
    // A host name without a dash makes the wizard ask for wifi setup mode with the fallback name.
    network.setSystem("host_name", "'orvane'");
    open();
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{"setModeWifiSetup('KX-PRINTER')"});
}

TEST_F(WifiSetupWizardTest, FollowsTheSetupStatesAndSaysConnectedOnlyWhenTheNetworkIsJoined)
{
    open();
    // Opening alone calls setModeWifiSetup once.
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')"});
    struct Row
    {
        char const* state; // what the service reports, as Python; None fails the call
        char const* mode;  // the network's mode meanwhile
        char const* text;  // what is in front then
        char const* button;
    } const rows[] = {
        {"'STARTUP'", "WIFI SETUP", CREATING, "CANCEL"},
        {"'SCAN'", "WIFI SETUP", CREATING, "CANCEL"},
        {"'HOTSPOT'", "WIFI SETUP", HOTSPOT_CREATED, "CONTINUE"},
        {"'HOTSPOT'", "WIFI SETUP", HOTSPOT_CREATED, "CONTINUE"},
        {"'WAIT FOR NETWORK'", "WIFI SETUP", ATTEMPTING, "CANCEL"},
        {"'TRY TO CONNECT'", "WIFI SETUP", ATTEMPTING, "CANCEL"},
        {"'FAILED'", "WIFI SETUP", FAILED, "RETRY"},
        {"'FAILED'", "WIFI SETUP", FAILED, "RETRY"},
        // Unknown texts, no answer, and a state back to the start: nothing
        // claims a connection that the network does not have.
        {"'CONNECTED'", "WIFI SETUP", FAILED, "RETRY"},
        {"None", "WIFI SETUP", FAILED, "RETRY"},
        {"'UNKNOWN'", "OFFLINE", FAILED, "RETRY"},
        {"'TRY TO CONNECT'", "WIFI SETUP", ATTEMPTING, "CANCEL"},
        {"'UNKNOWN'", "WIFI SETUP", ATTEMPTING, "CANCEL"},
        {"'SCAN'", "WIFI SETUP", ATTEMPTING, "CANCEL"},
        {"'UNKNOWN'", "WIRELESS", CONNECTED, "CONTINUE"},
        {"'FAILED'", "WIRELESS", CONNECTED, "CONTINUE"},
    };
    // Rows run in order and each builds on the last: a state the wizard does not take keeps the
    // page before. So 'CONNECTED' while still in WIFI SETUP leaves the failure up, and 'SCAN'
    // after 'TRY TO CONNECT' keeps the attempt page. In this table only the WIRELESS mode gives
    // the connected text.
    for (auto const& row : rows) {
        network.setNetwork("mode", MockService::quote(row.mode));
        report(row.state);
        EXPECT_EQ(frontText(), row.text) << row.state << " in " << row.mode;
        EXPECT_EQ(frontButtons(), std::vector<std::string>{row.button}) << row.state << " in " << row.mode;
    }
    network.clearCalls();
    // The connected page's one button closes the wizard; calls are cleared first so the check
    // covers only the press.
    knob.press();
    EXPECT_EQ(front(), below);
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{}) << "a joined network is kept";
}

TEST_F(WifiSetupWizardTest, TheHotspotExplanationLeadsToTheInstructionsOnce)
{
    open();
    report("'HOTSPOT'");
    // A HOTSPOT report brings the wizard's separate hotspot screen to the front.
    EXPECT_EQ(front(), setup->getHotspotScreen());
    // The press closes it and shows the instructions on the wizard itself.
    knob.press();
    EXPECT_EQ(front(), setup);
    EXPECT_EQ(frontText(), INSTRUCTIONS);
    EXPECT_GOLDEN_FRAME("wifi_setup_instructions");
    report("'HOTSPOT'");
    EXPECT_EQ(front(), setup) << "the explanation is not shown again";
    EXPECT_EQ(frontText(), INSTRUCTIONS);
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')"})
        << "the hotspot coming forward ends nothing";
}

TEST_F(WifiSetupWizardTest, RetryStartsTheSetupAgainAndTheFirstModeIsRestoredOnCancel)
{
    network.setNetwork("mode", "'CABLE'");
    open();
    // The mode was CABLE when opened; what the service reports afterwards does not replace it as
    // the mode to restore.
    network.setNetwork("mode", "'WIFI SETUP'");
    report("'FAILED'");
    // RETRY asks for wifi setup mode again and goes back to the creating page.
    knob.press();
    EXPECT_EQ(frontText(), CREATING);
    EXPECT_EQ(frontButtons(), std::vector<std::string>{"CANCEL"});
    // CANCEL restores the CABLE mode recorded at open, after both setup calls.
    knob.press();
    EXPECT_EQ(front(), below);
    EXPECT_EQ(network.networkChanges(),
              (std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')", "setModeWifiSetup('KX-3d4e5f')",
                                        "setModeCable()"}));
}

TEST_F(WifiSetupWizardTest, CancelGivesTheNetworkBackItsModeFromBefore)
{
    struct Case
    {
        char const* before;
        char const* restore;
    } const cases[] = {
        {"AUTO", "setModeAutoConnect()"}, {"CABLE", "setModeCable()"},     {"WIRELESS", "setModeWireless()"},
        {"HOTSPOT", "setModeHotspot()"},  {"OFFLINE", "setModeOffline()"}, {"nonsense", "setModeOffline()"},
    };
    // Each case sets the mode before opening and clears calls, so the two expected calls are this
    // run's open and cancel; an unrecognised mode is restored as offline.
    for (auto const& c : cases) {
        network.setNetwork("mode", MockService::quote(c.before));
        network.clearCalls();
        open();
        report("'SCAN'");
        knob.press();
        EXPECT_EQ(front(), below) << c.before;
        EXPECT_EQ(network.networkChanges(),
                  (std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')", c.restore}))
            << c.before;
    }
}

TEST_F(WifiSetupWizardTest, ACoveringScreenOrAReopeningLeavesTheRunningSetupAlone)
{
    open();
    report("'WAIT FOR NETWORK'");
    // The cover is shown on top while the setup waits; hiding it brings the setup back with its
    // last text.
    cover->show();
    Knob::pass();
    EXPECT_EQ(front(), cover);
    cover->hideAll();
    Knob::pass();
    EXPECT_EQ(front(), setup);
    EXPECT_EQ(frontText(), ATTEMPTING);

    // Closed, the setup goes on in the service; opened again it is followed, not restarted.
    network.setNetwork("mode", "'WIFI SETUP'");
    // With the mode already WIFI SETUP, reopening follows the running setup: no new
    // setModeWifiSetup is made, so only the first open's call is recorded.
    setup->hideAll();
    open();
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{"setModeWifiSetup('KX-3d4e5f')"});
    report("'TRY TO CONNECT'");
    EXPECT_EQ(frontText(), ATTEMPTING);
}

TEST_F(WifiSetupWizardTest, TheStateIsAskedAtMostTwiceASecond)
{
    open();
    network.setNetwork("mode", "'WIFI SETUP'");
    network.clearCalls();
    // Forty 25 ms frames make one second, which at most two state reads may fill; polling makes no
    // mode change.
    for (int frame = 0; frame < 40; ++frame) {
        time.advance(25);
        Knob::pass();
    }
    EXPECT_EQ(stateReads(), 2);
    EXPECT_EQ(network.networkChanges(), std::vector<std::string>{});
}

} // namespace
