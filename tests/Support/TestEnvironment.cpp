/*
 * Builds the fake device tree that each test process runs against and gives tests path helpers
 * into it. A gtest global environment creates a temporary folder in SetUp. It points
 * DISPLAY_SYSROOT, the frame-buffer variable and DBUS_SYSTEM_BUS_ADDRESS into that folder, and it
 * removes the folder in TearDown. Every helper maps a device path by prefixing the folder held in
 * sysrootFolder(), so the helpers only point into the tree after SetUp has run. The install
 * functions link host or build folders into the tree rather than copying them.
 */
#include "TestEnvironment.h"

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiImage.h"
#include "Gui/GuiWindow.h"
#include "Translation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds the folder that SetUp created. It stays empty until then, and while it is empty hostPath()
// returns the device path unchanged.
std::string& sysrootFolder()
{
    static std::string folder;
    return folder;
}

class FakeDeviceTree : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX suffix in place, which is why the template is a writable
        // array rather than a pointer to a literal.
        char name[] = "/tmp/display-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        sysrootFolder() = name;
        setenv("DISPLAY_SYSROOT", name, 1);
        std::string const frameBuffer = sysrootFolder() + "/fb0";
        // Fills the file with MAPPING_SIZE zero bytes, so the window finds a file of that size.
        // The temporary stream closes it at the end of the statement.
        std::ofstream(frameBuffer, std::ios::binary) << std::string(GuiWindow::MAPPING_SIZE, '\0');
        setenv(GuiWindow::FRAME_BUFFER_VARIABLE, frameBuffer.c_str(), 1);
        fs::create_directories(sysrootFolder() + "/dev/input");
        // No test may reach the machine's own system bus: without a private
        // bus (tests/Support/PrivateBus.h) the program finds none at all.
        std::string const noBus = "unix:path=" + sysrootFolder() + "/no-system-bus";
        setenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str(), 1);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // Errors are ignored, so a folder that is already gone does not fail the run.
        fs::remove_all(sysrootFolder(), ignored);
    }
};

// Registering at namespace scope makes gtest run SetUp before the first test and TearDown after
// the last; gtest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new FakeDeviceTree);

// Makes the device path a link to a folder of the host.
void linkIntoTree(std::string const& devicePath, std::string const& hostFolder)
{
    std::string path = sysrootFolder() + devicePath;
    // Trailing slashes are stripped so that parent_path() gives the real parent and the link is
    // made at the entry itself; for example, "/a/b/" becomes "/a/b".
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    fs::create_directories(fs::path(path).parent_path());
    std::error_code ignored;
    // Any existing entry is removed first, because create_directory_symlink fails when the name
    // already exists; a second install therefore replaces the link.
    fs::remove(path, ignored);
    fs::create_directory_symlink(hostFolder, path);
}

} // namespace

namespace TestEnvironment {

std::string sysroot()
{
    return sysrootFolder();
}

std::string frameBufferPath()
{
    return sysrootFolder() + "/fb0";
}

std::string hostPath(std::string const& devicePath)
{
    return sysrootFolder() + devicePath;
}

void writeFile(std::string const& devicePath, std::string const& contents)
{
    fs::path const path = hostPath(devicePath);
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller reads it.
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(std::string const& devicePath)
{
    std::ifstream file(hostPath(devicePath), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::vector<unsigned char> readFrame()
{
    std::ifstream file(frameBufferPath(), std::ios::binary);
    // The vector is sized to FRAME_SIZE up front, so if the file is shorter the remaining bytes
    // stay zero.
    std::vector<unsigned char> frame(GuiWindow::FRAME_SIZE);
    file.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    return frame;
}

void installFonts()
{
    linkIntoTree(GuiFontFactory::FONT_DIRECTORY, "/usr/share/fonts/X11/misc");
}

void installResources()
{
    linkIntoTree(GuiImage::RESOURCE_DIRECTORY, DISPLAY_RESOURCE_BUILD_DIR);
}

void installCatalogues()
{
    linkIntoTree(CATALOGUE_DIRECTORY, DISPLAY_CATALOGUE_BUILD_DIR);
}

void writeCatalogue(std::string const& language, std::string const& po)
{
    std::string const folder = std::string(CATALOGUE_DIRECTORY) + "/" + language + "/LC_MESSAGES";
    writeFile(folder + "/source.po", po);
    // The .mo file goes beside source.po and is named after TEXT_DOMAIN, in the folder layout that
    // CATALOGUE_DIRECTORY starts.
    std::string const command = "msgfmt --check -o '" + hostPath(folder + "/" + TEXT_DOMAIN + ".mo") + "' '" +
                                hostPath(folder + "/source.po") + "'";
    // On failure, ASSERT_EQ inside a void helper leaves only this function; the calling test keeps
    // running.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace TestEnvironment
