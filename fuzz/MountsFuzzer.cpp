// The mount table: the fuzzer's bytes as /proc/mounts, read for the mount
// points of USB drives.

#include "Check.h"
#include "FileSystem.h"
#include "FuzzSysroot.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzSysroot::getInstance().writeFile(FileSystem::MOUNTS_PATH, data, size);
    std::vector<std::string> const partitions = FileSystem::getUsbPartitions();
    DISPLAY_CHECK(partitions.size() <= size);
    for (std::string const& partition : partitions) {
        DISPLAY_CHECK(partition.find("usb") != std::string::npos);
        DISPLAY_CHECK(partition.size() <= size);
    }
    return 0;
}
