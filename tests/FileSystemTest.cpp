/*
 * Checks the static FileSystem helpers against files written through TestEnvironment. USB
 * partitions are parsed from a mounts file written to FileSystem::MOUNTS_PATH. Every parsed case
 * must print nothing to stderr, while a mounts file that cannot be read prints one error line. The
 * remaining tests cover existence, size and deletion, and the dot-name rule for hidden files,
 * including a FIFO that must not stall the check.
 */
#include "FileSystem.h"

#include "Support/TestEnvironment.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

struct MountsCase
{
    char const* name;
    std::string mounts;
    Names partitions;
};

TEST(FileSystemTest, UsbPartitionsAreTheMountPointsThatSayUsb)
{
    // Only the second blank-separated field is checked, and it must contain lowercase usb; a line
    // needs at least three fields. In that field \040 and \011 become a space and a tab, while a
    // backslash not followed by three octal digits stays as written. Two blanks in a row make the
    // second field empty, so that line is skipped. Partitions keep file order.
    MountsCase const cases[] = {
        {"a USB stick", "/dev/sda1 /media/usb0 vfat rw,relatime 0 0\n", {"/media/usb0"}},
        {"the root", "/dev/root / ext4 rw 0 0\n", {}},
        {"two fields are too few", "/dev/sda1 /media/usb0\n", {}},
        {"three fields are enough", "/dev/sda1 /media/usb0 vfat", {"/media/usb0"}},
        {"the device does not count", "/dev/usb1 /media/stick vfat rw 0 0\n", {}},
        {"case-sensitive", "/dev/sda1 /media/USB0 vfat rw 0 0\n", {}},
        {"anywhere in the path", "/dev/sda1 /mnt/usbdisk/part1 vfat rw 0 0\n", {"/mnt/usbdisk/part1"}},
        {"escaped blanks", "/dev/sda1 /media/usb\\040stick\\011x vfat rw 0 0\n", {"/media/usb stick\tx"}},
        {"a backslash that escapes nothing",
         "/dev/sda1 /media/usb\\9\\04 vfat rw 0 0\n",
         {"/media/usb\\9\\04"}},
        {"bytes that are not UTF-8", "/dev/sda1 /media/usb\xFF vfat rw 0 0\n", {"/media/usb\xFF"}},
        {"two blanks make an empty mount point", "/dev/sda1  /media/usb0 vfat\n", {}},
        {"in file order, odd lines between",
         "/dev/sdb1 /media/usb1 vfat rw 0 0\n\nnonsense\n/dev/root / ext4 rw 0 0\n/dev/sda1 /media/usb0 vfat "
         "rw 0 0",
         {"/media/usb1", "/media/usb0"}},
        {"an empty file", "", {}},
    };
    for (auto const& c : cases) {
        TestEnvironment::writeFile(FileSystem::MOUNTS_PATH, c.mounts);
        testing::internal::CaptureStderr();
        EXPECT_EQ(FileSystem::getUsbPartitions(), c.partitions) << c.name;
        // countUsbPartitions must match the length of the list for every mounts file.
        EXPECT_EQ(FileSystem::countUsbPartitions(), static_cast<int>(c.partitions.size())) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    }
}

TEST(FileSystemTest, MountsThatCannotBeReadAreReported)
{
    // No mounts file has been written in this test yet, so the read fails with "No such file or
    // directory". A directory at the same path then gives "Is a directory". Both cases return an
    // empty list.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileSystem::getUsbPartitions(), Names{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error while opening/reading /proc/mounts: No such file or directory\n");

    fs::create_directories(TestEnvironment::hostPath(FileSystem::MOUNTS_PATH));
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileSystem::getUsbPartitions(), Names{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error while opening/reading /proc/mounts: Is a directory\n");
}

TEST(FileSystemTest, FileStatusSizeAndDeletion)
{
    TestEnvironment::writeFile("/media/usb0/model.gcode", std::string(1234, 'G'));
    fs::create_directories(TestEnvironment::hostPath("/media/usb0/folder"));
    // Beyond what 32 bits hold, as a long print's file may be (sparse: it takes no room).
    std::uint64_t const largeSize = 5ULL << 30;
    TestEnvironment::writeFile("/media/usb0/large.gcode", "");
    fs::resize_file(TestEnvironment::hostPath("/media/usb0/large.gcode"), largeSize);
    // Written by a machine whose clock is past January 2038.
    TestEnvironment::writeFile("/media/usb0/dated-2041.gcode", "G28\n");
    // 2240524800 seconds is above 2147483647, the largest signed 32-bit value.
    timespec const in2041[2] = {{2240524800, 0}, {2240524800, 0}};
    ASSERT_EQ(
        utimensat(AT_FDCWD, TestEnvironment::hostPath("/media/usb0/dated-2041.gcode").c_str(), in2041, 0), 0);
    struct Case
    {
        char const* path;
        bool exists;
        std::uint64_t size;
    };
    for (auto const& c :
         {Case{"/media/usb0/model.gcode", true, 1234}, Case{"/media/usb0/missing", false, 0},
          Case{"/media/usb0/folder", true, 0}, Case{"/media/usb0", true, 0},
          Case{"/media/usb0/large.gcode", true, largeSize}, Case{"/media/usb0/dated-2041.gcode", true, 4}}) {
        EXPECT_EQ(FileSystem::exists(c.path), c.exists) << c.path;
        // Sizes are compared only for files with content and for the missing path, which must
        // report 0; the sizes of the two directories are not checked.
        if (c.size != 0 || !c.exists) {
            EXPECT_EQ(FileSystem::getFileSize(c.path), c.size) << c.path;
        }
    }
    FileSystem::deleteFile("/media/usb0/model.gcode");
    EXPECT_FALSE(FileSystem::exists("/media/usb0/model.gcode"));
    // Deleting a file that is already gone must not stop the test.
    FileSystem::deleteFile("/media/usb0/model.gcode");
    EXPECT_TRUE(FileSystem::exists("/media/usb0/folder")) << "only files are deleted";
    // deleteFile on a directory leaves the directory in place.
    FileSystem::deleteFile("/media/usb0/folder");
    EXPECT_TRUE(FileSystem::exists("/media/usb0/folder"));
}

TEST(FileSystemTest, WithoutFatAttributesANameStartingWithADotIsHidden)
{
    TestEnvironment::writeFile("/media/usb0/.hidden", "");
    TestEnvironment::writeFile("/media/usb0/visible", "");
    fs::create_directories(TestEnvironment::hostPath("/media/usb0/.folder"));
    ASSERT_EQ(mkfifo(TestEnvironment::hostPath("/media/usb0/.pipe").c_str(), 0600), 0);
    struct Case
    {
        char const* path;
        bool hidden;
    };
    auto const started = std::chrono::steady_clock::now();
    // Only the name after the last slash counts. A dot there hides even a missing path or a FIFO.
    // A trailing slash leaves an empty name that is not hidden, and a dot earlier in the path does
    // not hide anything. Paths with no slash are not hidden, with or without a leading dot.
    for (auto const& c :
         {Case{"/media/usb0/.hidden", true}, Case{"/media/usb0/visible", false},
          Case{"/media/usb0/.folder", true}, Case{"/media/usb0/.missing", true},
          Case{"/media/usb0/.pipe", true}, Case{"/media/usb0/", false}, Case{".noslash", false},
          Case{"noslash", false}, Case{"/media/.usb0/file", false}}) {
        EXPECT_EQ(FileSystem::isHidden(c.path), c.hidden) << c.path;
    }
    // The clock spans all nine checks, so a single stalled lookup fails the whole test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "a FIFO must not block";
}

} // namespace
