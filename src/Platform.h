#pragma once

#include <string>

// The program reads fixed paths of the printer's board (/dev/input,
// /proc/mounts, /sys/class/backlight, /usr/share/...). Every file-system
// access goes through hostPath(), so that the same binary runs on the board,
// on a development machine and in tests with a fake device tree.
namespace Platform {

// Environment variable naming the folder that device paths resolve below.
constexpr char const* SYSROOT_VARIABLE = "DISPLAY_SYSROOT";

// Returns where a device path lives on this host: below $DISPLAY_SYSROOT when
// that is set and not empty, otherwise the path as it stands. Paths shown to
// the user or sent to the services stay device paths; only file-system calls
// use the result.
std::string hostPath(std::string const& devicePath);

} // namespace Platform
