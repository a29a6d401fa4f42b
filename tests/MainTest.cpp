#include "Gui/GuiWindow.h"
#include "Support/ChildProcess.h"
#include "Support/TestEnvironment.h"

#include <chrono>
#include <string>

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

} // namespace
