/*
 * Reads USB mount points from /proc/mounts and answers simple questions about files, always
 * through the host path from Platform::hostPath. The mounts file is read line by line with
 * getline, and the second field of each line is unescaped and kept when it contains "usb".
 * isHidden asks the VFAT driver for the attribute bits and falls back to the name when it cannot.
 */
#include "FileSystem.h"

#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// /proc/mounts writes a blank, tab, line feed or backslash in a mount point
// as a backslash and three octal digits ("\040").
std::string unescapeMountPoint(std::string const& field)
{
    std::string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The first digit is limited to 0 to 3 so that the value fits in one byte: "\040" becomes
        // (0 << 6) | (4 << 3) | 0 = 32, a blank, and the index skips the three digits. A backslash
        // without such digits is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            result += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                        (field[i + 3] - '0'));
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

// The second of the blank-separated fields of line, if the line has more than two.
bool mountPointOf(std::string const& line, std::string& mountPoint)
{
    std::size_t const first = line.find(' ');
    if (first == std::string::npos) {
        return false;
    }
    std::size_t const second = line.find(' ', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    // For "/dev/sda1 /media/usb0 vfat rw 0 0" the field between the first two blanks is
    // "/media/usb0".
    mountPoint = unescapeMountPoint(line.substr(first + 1, second - first - 1));
    return true;
}

void reportMountsFailure(int error)
{
    std::fprintf(stderr, "Error while opening/reading %s: %s\n", FileSystem::MOUNTS_PATH,
                 std::strerror(error));
}

} // namespace

std::vector<std::string> FileSystem::getUsbPartitions()
{
    std::vector<std::string> partitions;
    std::FILE* mounts = std::fopen(Platform::hostPath(MOUNTS_PATH).c_str(), "r");
    if (mounts == nullptr) {
        reportMountsFailure(errno);
        return partitions;
    }
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    // getline returns -1 both at the end and on an error; errno is cleared before each read so
    // that, after the loop, it belongs to the read that stopped it, and ferror tells the two
    // apart.
    errno = 0;
    while ((length = getline(&buffer, &capacity, mounts)) >= 0) {
        std::string line(buffer, static_cast<std::size_t>(length));
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        std::string mountPoint;
        if (mountPointOf(line, mountPoint) && mountPoint.find("usb") != std::string::npos) {
            partitions.push_back(std::move(mountPoint));
        }
        errno = 0;
    }
    if (std::ferror(mounts)) {
        // A failure that left errno unset is reported as EIO.
        reportMountsFailure(errno != 0 ? errno : EIO);
    }
    // getline allocates and grows the buffer with malloc, so it is released with free.
    std::free(buffer);
    std::fclose(mounts);
    return partitions;
}

int FileSystem::countUsbPartitions()
{
    return static_cast<int>(getUsbPartitions().size());
}

bool FileSystem::exists(std::string const& path)
{
    struct stat status
    {};
    return stat(Platform::hostPath(path).c_str(), &status) == 0;
}

std::uint64_t FileSystem::getFileSize(std::string const& path)
{
    struct stat status
    {};
    if (stat(Platform::hostPath(path).c_str(), &status) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool FileSystem::isHidden(std::string const& path)
{
    // Non-blocking, so that a FIFO without a writer cannot hold the program.
    int const file = open(Platform::hostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0) {
        std::uint32_t attributes = 0;
        // The request fails on file systems without FAT attributes, which leads to the name check
        // below.
        int const result = ioctl(file, FAT_IOCTL_GET_ATTRIBUTES, &attributes);
        close(file);
        if (result == 0) {
            return (attributes & FAT_ATTRIBUTE_HIDDEN) != 0;
        }
    }
    std::size_t const slash = path.rfind('/');
    // A path that ends in "/" or has no "/" is not hidden by this check; "/media/usb0/.x" is.
    return slash != std::string::npos && slash + 1 < path.size() && path[slash + 1] == '.';
}

void FileSystem::deleteFile(std::string const& path)
{
    unlink(Platform::hostPath(path).c_str());
}
