#include "DBus/DBusPrinter.h"
#include "DBus/DBusSystem.h"
#include "Gui/GuiWindow.h"
#include "Support/ChildProcess.h"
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

bool frameHasLitPixels()
{
    auto const frame = TestEnvironment::readFrame();
    return std::any_of(frame.begin(), frame.end(), [](unsigned char byte) { return byte != 0; });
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
        EXPECT_FALSE(frameHasLitPixels()) << c.name << ": no activity indicator";
    }
}

TEST(MainTest, StartsUpInTheUsersLanguageAndModeAndAsksForRunningProcedures)
{
    PrivateBus bus;
    MockService services(std::vector<std::string>{DBusSystem::SERVICE, DBusPrinter::SERVICE});
    services.addMethodReturning(DBusSystem::PATH, "getLanguage", "", "s", "'de'");
    services.addMethodReturning(DBusSystem::PATH, "isDeveloperModeActive", "", "b", "True");
    services.addProperties(DBusPrinter::PATH, "{'state': 'idle'}");
    services.addMethodReturning(DBusPrinter::PATH, "getActiveProcedures", "", "a(ss)", "[]");

    ChildProcess program({DISPLAY_EXECUTABLE}, {});
    // Developer mode: the activity indicator runs down the right edge.
    EXPECT_TRUE(waitUntil(frameHasLitPixels, 20s)) << program.output();
    EXPECT_EQ(services.fullCalls(),
              (std::vector<std::string>{"/nl/orvane/system nl.orvane getLanguage()",
                                        "/nl/orvane/system nl.orvane isDeveloperModeActive()",
                                        // The font table follows the language too.
                                        "/nl/orvane/system nl.orvane getLanguage()",
                                        "/nl/orvane/printer nl.orvane getProperties()",
                                        "/nl/orvane/printer nl.orvane getActiveProcedures()"}));
    EXPECT_FALSE(program.waitForExit(100ms).has_value());
}

} // namespace
