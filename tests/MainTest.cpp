#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Support/ChildProcess.h"
#include "Support/GoldenFrame.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct BadFrameBufferCase
{
    char const* name;
    std::string path;
    char const* message;
};

TEST(MainTest, UnusableFrameBufferEndsWithStatus255)
{
    TestEnvironment::writeFile("/short-fb", std::string(1024, '\0'));
    TestEnvironment::writeFile("/folder/file", "");
    BadFrameBufferCase const cases[] = {
        {"missing", TestEnvironment::hostPath("/missing-fb"), "' does not exist."},
        {"too short to map", TestEnvironment::hostPath("/short-fb"), "' is smaller than the 8192 bytes"},
        {"cannot be opened", TestEnvironment::hostPath("/folder"), "' cannot be opened"},
    };
    for (auto const& c : cases) {
        ChildProcess program({DISPLAY_EXECUTABLE}, {{GuiWindow::FRAME_BUFFER_VARIABLE, c.path}});
        EXPECT_EQ(program.waitForExit(20s), 255) << c.name;
        EXPECT_NE(program.output().find("frame_buffer_device '" + c.path + c.message), std::string::npos)
            << c.name << ": " << program.output();
        EXPECT_NE(program.output().find("Please set correct FRAME_BUFFER_DEVICE environment variable"),
                  std::string::npos)
            << c.name;
    }
}

TEST(MainTest, RunsItsFrameLoopOnAFrameBufferFile)
{
    TestEnvironment::writeFile(GuiWindow::BACKLIGHT_PATH, "");
    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    // The first frame switches the backlight on.
    EXPECT_TRUE(waitUntil([] { return TestEnvironment::readFile(GuiWindow::BACKLIGHT_PATH) == "200"; }, 20s))
        << program.output();
    EXPECT_FALSE(program.waitForExit(100ms).has_value()) << "the loop keeps running";
}

// The lit rows of the two rightmost columns in the top 16 rows, where the
// activity indicator runs in developer mode (-1 when only one column is lit).
int activityIndicatorRows()
{
    auto const frame = TestEnvironment::readFrame();
    int litRows = 0;
    for (int y = 0; y < 16; ++y) {
        unsigned char const lastBits =
            frame[static_cast<std::size_t>(y * GuiWindow::FRAME_ROW_BYTES + 15)] & 0xC0;
        if (lastBits == 0xC0) {
            ++litRows;
        } else if (lastBits != 0) {
            return -1;
        }
    }
    return litRows;
}

// Developer mode draws the indicator over whatever lies below it: a single lit row.
bool showsActivityIndicator()
{
    return activityIndicatorRows() == 1;
}

struct BusCase
{
    char const* name;
    bool privateBus;
    std::vector<std::string> printed;
};

TEST(MainTest, KeepsRunningWithoutABusAndWithoutServices)
{
    BusCase const cases[] = {
        {"no bus at all",
         false,
         {"DBUS: Connection Error (", "Error on DBus call: 'Not connected to the bus'"}},
        {"a bus without services",
         true,
         {"Error on DBus call: 'The name nl.orvane.system was not provided by any .service files'",
          "Error on DBus call: 'The name nl.orvane.printer was not provided by any .service files'"}},
    };
    for (auto const& c : cases) {
        std::unique_ptr<PrivateBus> bus;
        if (c.privateBus) {
            bus = std::make_unique<PrivateBus>();
        }
        TestEnvironment::writeFile(GuiWindow::BACKLIGHT_PATH, "");
        ChildProcess program({DISPLAY_EXECUTABLE}, {});
        EXPECT_TRUE(
            waitUntil([] { return TestEnvironment::readFile(GuiWindow::BACKLIGHT_PATH) == "200"; }, 20s))
            << c.name << ": " << program.output();
        EXPECT_FALSE(program.waitForExit(100ms).has_value()) << c.name << ": the loop keeps running";
        for (auto const& line : c.printed) {
            EXPECT_NE(program.output().find(line), std::string::npos) << c.name << ": " << program.output();
        }
        EXPECT_EQ(activityIndicatorRows(), 0) << c.name << ": no activity indicator";
    }
}

// What the printer's services answer at start-up: the language, developer
// mode and whether an update was just completed (Python expressions), a
// printer in the given state without a fault and no procedures running.
void answerStartUp(MockService& services, std::string const& language, std::string const& developerMode,
                   std::string const& updateCompleted = "False", std::string const& state = "idle")
{
    services.addMethodReturning(DBusSystem::PATH, "getLanguage", "", "s", language);
    services.addMethodReturning(DBusSystem::PATH, "isDeveloperModeActive", "", "b", developerMode);
    services.addMethodReturning(DBusSystem::PATH, "getVersion", "", "s", "'5.3.0'");
    services.addMethodReturning(DBusSystem::PATH, "wasUpdateCompleted", "", "b", updateCompleted);
    services.addMethod(DBusSystem::PATH, "checkForFirmwareUpdates", "s", "");
    services.addProperties(DBusPrinter::PATH, "{'state': '" + state + "', 'job_state': 'none'}");
    services.addMethodReturning(DBusPrinter::PATH, "getError", "", "iisa{sv}", "(255, 0, '', {})");
    services.addMethodReturning(DBusPrinter::PATH, "getActiveProcedures", "", "a(ss)", "[]");
}

TEST(MainTest, StartsUpInTheUsersLanguageAndModeAndAsksForRunningProceduresLast)
{
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    answerStartUp(services, "'de'", "True");

    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    EXPECT_TRUE(waitUntil(showsActivityIndicator, 20s)) << program.output();
    auto const startedUp = [&services] {
        auto const calls = services.fullCalls();
        return std::find(calls.begin(), calls.end(), "/nl/orvane/printer nl.orvane getActiveProcedures()") !=
               calls.end();
    };
    ASSERT_TRUE(waitUntil(startedUp, 20s)) << program.output();
    std::vector<std::string> const expected{
        "/nl/orvane/system nl.orvane getLanguage()",
        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
        // The font table follows the language too.
        "/nl/orvane/system nl.orvane getLanguage()",
        // The fault screen: the printer's properties and the current fault.
        "/nl/orvane/printer nl.orvane getProperties()",
        "/nl/orvane/printer nl.orvane getError()",
        // The update completed screen names the installed version.
        "/nl/orvane/system nl.orvane getVersion()",
        // The welcome setup: its language menu's test language, and whether
        // a language was chosen at all.
        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
        "/nl/orvane/system nl.orvane getLanguage()",
        // After the early frame: whether an update was just completed.
        "/nl/orvane/system nl.orvane wasUpdateCompleted()",
        // The main menu: the build plate and the print head, whose
        // temperatures and fan the printing menu's tune menus set, its
        // developer title, the maintenance menu's first firmware check and
        // the diagnostics menu's developer mode box.
        "/nl/orvane/printer/bed nl.orvane getProperties()",
        "/nl/orvane/printer/head/0 nl.orvane getProperties()",
        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
        "/nl/orvane/system nl.orvane checkForFirmwareUpdates('stable')",
        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
        // The system menu: the language menu's test language.
        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
        // Once the screens that follow procedures exist.
        "/nl/orvane/printer nl.orvane getActiveProcedures()",
    };
    auto const calls = services.fullCalls();
    ASSERT_GE(calls.size(), expected.size()) << testing::PrintToString(calls);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())),
              expected);
    // From then on only the developer title asks (the network service is missing here).
    for (std::size_t i = expected.size(); i < calls.size(); ++i) {
        EXPECT_EQ(calls[i], "/nl/orvane/system nl.orvane isDeveloperModeActive()");
    }
    EXPECT_FALSE(program.waitForExit(100ms).has_value());
}

TEST(MainTest, DiagnosticsReachTheLogWhileItRuns)
{
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    // In developer mode the main menu's title asks the missing network
    // service once a second, and each failure prints a line.
    answerStartUp(services, "'en'", "True");
    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    auto const failures = [&program] {
        std::string const output = program.output();
        std::string const line = "Error on DBus call: 'The name nl.orvane.network was not provided";
        int count = 0;
        for (auto at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return failures() >= 4; }, 20s)) << program.output();
    EXPECT_FALSE(program.waitForExit(100ms).has_value());
}

bool frameShows(std::string const& golden)
{
    return GoldenFrame::toText(TestEnvironment::readFrame()) == golden;
}

TEST(MainTest, ABootingPrinterShowsTheSplashFromTheFirstFrameUntilItIsReady)
{
    TestEnvironment::installFonts();
    TestEnvironment::installResources();
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    answerStartUp(services, "'en'", "False", "False", "booting");

    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    std::string const splash = GoldenFrame::reference("splash");
    ASSERT_TRUE(waitUntil([&] { return frameShows(splash); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());
    services.emitSignal(DBusPrinter::PATH, "propertyChanged", "sv", "['state', 'idle']");
    std::string const mainMenu = GoldenFrame::reference("main_menu");
    EXPECT_TRUE(waitUntil([&] { return frameShows(mainMenu); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());
}

TEST(MainTest, AnUpdateCompletedBeforeTheStartCoversTheMainMenu)
{
    TestEnvironment::installFonts();
    TestEnvironment::installResources();
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    answerStartUp(services, "'en'", "False", "True");

    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    std::string const completed = GoldenFrame::reference("update_completed_at_boot");
    ASSERT_TRUE(waitUntil([&] { return frameShows(completed); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());
    // The main menu was built below it.
    auto const calls = services.fullCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "/nl/orvane/printer nl.orvane getActiveProcedures()"),
              calls.end());
}

TEST(MainTest, ShowsTheMainMenuAndAFaultCoversItUntilItIsCleared)
{
    TestEnvironment::installFonts();
    TestEnvironment::installResources();
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    answerStartUp(services, "'en'", "False");

    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    std::string const mainMenu = GoldenFrame::reference("main_menu");
    ASSERT_TRUE(waitUntil([&] { return frameShows(mainMenu); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());

    services.emitSignal(DBusPrinter::PATH, "onError", "iisa{sv}", "[dbus.Int32(4), dbus.Int32(39), '', {}]");
    std::string const fault = GoldenFrame::reference("fault_not_calibrated");
    EXPECT_TRUE(waitUntil([&] { return frameShows(fault); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());

    services.emitSignal(DBusPrinter::PATH, "onError", "iisa{sv}", "[dbus.Int32(255), dbus.Int32(0), '', {}]");
    EXPECT_TRUE(waitUntil([&] { return frameShows(mainMenu); }, 20s))
        << program.output() << GoldenFrame::toText(TestEnvironment::readFrame());
}

} // namespace
