/*
 * Resolves a device path below the sysroot folder when the variable is set. Trailing slashes are
 * dropped, and a slash is added only before a relative path: "/tmp/root/" with "/dev/input" gives
 * "/tmp/root/dev/input".
 */
#include "Platform.h"

#include <cstdlib>

namespace Platform {

std::string hostPath(std::string const& devicePath)
{
    char const* sysroot = std::getenv(SYSROOT_VARIABLE);
    if (sysroot == nullptr || sysroot[0] == '\0') {
        return devicePath;
    }
    std::string result(sysroot);
    while (!result.empty() && result.back() == '/') {
        result.pop_back();
    }
    if (devicePath.empty() || devicePath.front() != '/') {
        result += '/';
    }
    return result + devicePath;
}

} // namespace Platform
