/*
 * Builds a fresh temporary folder once per process and points the platform's sysroot variable at
 * it. It also points the system bus address at a socket path inside that folder, which this code
 * never creates. Device paths are mapped to host paths by Platform::hostPath. writeFile, link and
 * makeFifo create missing parent folders and abort on any failure. A static copy of the folder's
 * path lets an atexit handler remove the tree.
 */
#include "FuzzSysroot.h"

#include "Platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Prints the system error with the step and the path, then aborts; callers rely on it never
// returning.
[[noreturn]] void fail(char const* what, std::string const& path)
{
    std::perror((std::string(what) + " " + path).c_str());
    std::abort();
}

// A function-local static, so that the atexit handler can reach the path without the instance.
std::string& folderToRemove()
{
    static std::string folder;
    return folder;
}

void removeFolder()
{
    // Errors are ignored, since nothing can be done about them at exit.
    std::error_code ignored;
    fs::remove_all(folderToRemove(), ignored);
}

} // namespace

FuzzSysroot& FuzzSysroot::getInstance()
{
    // Allocated and never deleted, so no destructor runs at exit; removeFolder does the cleanup.
    static FuzzSysroot* const instance = new FuzzSysroot();
    return *instance;
}

FuzzSysroot::FuzzSysroot()
{
    std::string name = (fs::temp_directory_path() / "display-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so name then holds the real folder.
    if (mkdtemp(name.data()) == nullptr) {
        fail("Cannot create", name);
    }
    m_folder = name;
    folderToRemove() = name;
    std::atexit(removeFolder);
    setenv(Platform::SYSROOT_VARIABLE, m_folder.c_str(), 1);
    std::string const noBus = "unix:path=" + m_folder + "/no-system-bus";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str(), 1);
}

std::string FuzzSysroot::hostPath(std::string const& devicePath) const
{
    return Platform::hostPath(devicePath);
}

void FuzzSysroot::createParentFolders(std::string const& devicePath) const
{
    std::error_code error;
    fs::create_directories(fs::path(hostPath(devicePath)).parent_path(), error);
    if (error) {
        fail("Cannot create the folders of", devicePath);
    }
}

void FuzzSysroot::writeFile(std::string const& devicePath, unsigned char const* data, std::size_t size) const
{
    std::string const path = hostPath(devicePath);
    int const flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int descriptor = open(path.c_str(), flags, 0644);
    // O_TRUNC replaces any earlier content, and a failed open is retried once after creating the
    // folders.
    if (descriptor < 0) {
        // Only the first write to a path needs its folders.
        createParentFolders(devicePath);
        descriptor = open(path.c_str(), flags, 0644);
    }
    if (descriptor < 0) {
        fail("Cannot open", path);
    }
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so this loops; a result of 0 or -1 aborts.
    while (written < size) {
        ssize_t const count = write(descriptor, data + written, size - written);
        if (count <= 0) {
            fail("Cannot write", path);
        }
        written += static_cast<std::size_t>(count);
    }
    close(descriptor);
}

void FuzzSysroot::link(std::string const& devicePath, std::string const& target) const
{
    std::string path = devicePath;
    // Strips trailing slashes, so "/a/b/" is linked at "/a/b" with parent "/a"; a lone "/" is
    // kept.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    createParentFolders(path);
    if (symlink(target.c_str(), hostPath(path).c_str()) != 0) {
        fail("Cannot link", devicePath);
    }
}

void FuzzSysroot::makeFifo(std::string const& devicePath) const
{
    createParentFolders(devicePath);
    if (mkfifo(hostPath(devicePath).c_str(), 0600) != 0) {
        fail("Cannot create the FIFO", devicePath);
    }
}
