#pragma once

#include <cstddef>
#include <string>

// The fake device tree that a fuzz target runs in: a fresh folder that
// DISPLAY_SYSROOT points at, removed when the process ends, and no system bus
// (every bus call fails at once with its neutral value, as on a board whose
// bus daemon is not there).
class FuzzSysroot
{
public:
    // Creates the tree on first use.
    static FuzzSysroot& getInstance();

    FuzzSysroot(FuzzSysroot const&) = delete;
    FuzzSysroot& operator=(FuzzSysroot const&) = delete;

    // Where a device path lies on this machine.
    std::string hostPath(std::string const& devicePath) const;
    // Replaces the file at the device path by the bytes, creating its folders.
    void writeFile(std::string const& devicePath, unsigned char const* data, std::size_t size) const;
    // Makes the device path a link to a file or folder of this machine.
    void link(std::string const& devicePath, std::string const& target) const;
    // Creates a FIFO at the device path.
    void makeFifo(std::string const& devicePath) const;

private:
    FuzzSysroot();
    void createParentFolders(std::string const& devicePath) const;

    std::string m_folder;
};
