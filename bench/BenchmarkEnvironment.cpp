/*
 * Builds the fixtures that every benchmark in the process shares: a device tree under a scratch
 * directory in /tmp, named to the program through DISPLAY_SYSROOT, a window drawing into a
 * temporary framebuffer file, the host's fonts and the build's pictures linked into that tree, and
 * one private bus with a mock service. Each function keeps its result in a function-local static,
 * so its work runs on the first call only and later calls return the same objects.
 */
#include "BenchmarkEnvironment.h"

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiWindow.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace BenchmarkEnvironment {

namespace {

namespace fs = std::filesystem;

constexpr char const* SYSROOT = "/tmp/display-bench-sysroot";

// Each setup path calls this, so whichever runs first creates the tree; creation errors are
// ignored.
void useSysroot()
{
    setenv("DISPLAY_SYSROOT", SYSROOT, 1);
    std::error_code ignored;
    fs::create_directories(fs::path(SYSROOT) / "dev/input", ignored);
}

} // namespace

GuiWindow* window()
{
    static GuiWindow* const instance = [] {
        useSysroot();
        char path[] = "/tmp/display-bench-fb-XXXXXX";
        // mkstemp fills in the X's and creates the file, which is sized to the mapping before its
        // name goes into the environment for getInstance; any failure ends the process.
        int const descriptor = mkstemp(path);
        if (descriptor < 0 || ftruncate(descriptor, GuiWindow::MAPPING_SIZE) != 0) {
            std::perror("frame buffer file");
            std::exit(1);
        }
        close(descriptor);
        setenv(GuiWindow::FRAME_BUFFER_VARIABLE, path, 1);
        GuiWindow* created = GuiWindow::getInstance();
        // The mapping outlives the name.
        unlink(path);
        return created;
    }();
    return instance;
}

void registerFonts()
{
    static bool const registered = [] {
        // The font table asks the system service for the language.
        services();
        useSysroot();
        fs::path const link = fs::path(SYSROOT) / "usr/share/fonts/X11/misc";
        std::error_code ignored;
        fs::create_directories(link.parent_path(), ignored);
        if (!fs::exists(link)) {
            fs::create_directory_symlink("/usr/share/fonts/X11/misc", link, ignored);
        }
        GuiFontFactory::registerFonts();
        return true;
    }();
    static_cast<void>(registered);
}

void installPictures()
{
    static bool const installed = [] {
        useSysroot();
        fs::path const link = fs::path(SYSROOT) / "usr/share/morvik/display/resources";
        std::error_code ignored;
        fs::create_directories(link.parent_path(), ignored);
        if (!fs::exists(link)) {
            fs::create_directory_symlink(DISPLAY_RESOURCE_BUILD_DIR, link, ignored);
        }
        return true;
    }();
    static_cast<void>(installed);
}

MockService& services()
{
    // The bus's static is initialized before the service's, so the bus exists first; neither is
    // ever deleted.
    static PrivateBus* const bus = new PrivateBus();
    static MockService* const service = new MockService(
        std::vector<std::string>{"nl.orvane.printer", "nl.orvane.system", "nl.orvane.network",
                                 "nl.orvane.material", "nl.orvane.nfc", "nl.orvane.beep", "nl.orvane.led"});
    static_cast<void>(bus);
    return *service;
}

} // namespace BenchmarkEnvironment
