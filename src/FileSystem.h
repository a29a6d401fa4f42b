#pragma once

#include <cstdint>
#include <string>
#include <vector>

// File helpers for USB drives. Paths are device paths; they are mapped with
// Platform::hostPath for every access.
class FileSystem
{
public:
    static constexpr char const* MOUNTS_PATH = "/proc/mounts";
    // The VFAT driver's request for a file's attributes, and its hidden bit.
    static constexpr unsigned long FAT_IOCTL_GET_ATTRIBUTES = 0x80047210;
    static constexpr std::uint32_t FAT_ATTRIBUTE_HIDDEN = 0x02;

    // The mount points whose path contains "usb", in the order of
    // /proc/mounts. A file that cannot be read is reported on standard
    // error, and the mount points found so far are returned.
    static std::vector<std::string> getUsbPartitions();
    static int countUsbPartitions();
    static bool exists(std::string const& path);
    // 0 when the status cannot be read.
    static std::uint64_t getFileSize(std::string const& path);
    // The FAT hidden attribute where the file system has one; otherwise a
    // name after the last "/" that begins with ".".
    static bool isHidden(std::string const& path);
    static void deleteFile(std::string const& path);
};
