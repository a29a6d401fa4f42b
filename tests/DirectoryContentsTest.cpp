/*
 * Checks DirectoryContents on directories built through TestEnvironment, which maps device paths
 * such as /media/usb0 to host paths. The helpers files() and directories() collect names in the
 * order traverseFiles and traverseDirectories hand them out, so each comparison covers sorting as
 * well as content. The tests cover hidden names, symlinks and special files, the two filters and
 * reverse sorting, picking the newest file by modification time, and paths that cannot be listed
 * or are listed again.
 */
#include "DirectoryContents.h"

#include "Support/TestEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> files(DirectoryContents const& contents)
{
    std::vector<std::string> names;
    contents.traverseFiles([&](std::string const& name) { names.push_back(name); });
    return names;
}

std::vector<std::string> directories(DirectoryContents const& contents)
{
    std::vector<std::string> names;
    contents.traverseDirectories([&](std::string const& name) { names.push_back(name); });
    return names;
}

// Sets both the access and the modification time, to the nanosecond, on the host copy of a device
// path. An ASSERT failure inside this void helper returns from the helper only.
void setModified(std::string const& devicePath, time_t seconds, long nanoseconds)
{
    timespec const times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, TestEnvironment::hostPath(devicePath).c_str(), times, 0), 0) << devicePath;
}

using Names = std::vector<std::string>;

TEST(DirectoryContentsTest, ListsSortedByByteWithoutHiddenNames)
{
    std::string const usb = "/media/usb0";
    for (char const* name : {"b.gcode", "A.gcode", ".hidden", "10.gcode", "9.gcode", "caf\xC3\xA9.gcode",
                             "bad\xFF.gcode", "sub/inner.gcode", ".cache/x"}) {
        TestEnvironment::writeFile(usb + "/" + name, "G28\n");
    }
    std::string const host = TestEnvironment::hostPath(usb);
    fs::create_directory(host + "/Zeta");
    fs::create_symlink(host + "/sub", host + "/link-to-sub");
    fs::create_symlink(host + "/b.gcode", host + "/link-to-file");
    fs::create_symlink(host + "/missing", host + "/dangling");
    ASSERT_EQ(mkfifo((host + "/pipe").c_str(), 0600), 0);

    // Names sort by byte value, so digits come before uppercase and uppercase before lowercase: 10
    // precedes 9, A precedes b, and b.gcode precedes the name starting with bad because '.' is
    // below 'a'. Dot names are left out. A symlink to a directory lists as a directory, while a
    // symlink to a file, a dangling symlink and a FIFO list as files.
    DirectoryContents contents(usb);
    EXPECT_EQ(files(contents), (Names{"10.gcode", "9.gcode", "A.gcode", "b.gcode", "bad\xFF.gcode",
                                      "caf\xC3\xA9.gcode", "dangling", "link-to-file", "pipe"}));
    EXPECT_EQ(directories(contents), (Names{"Zeta", "link-to-sub", "sub"}));
    EXPECT_EQ(contents.countFiles(), 9);
    EXPECT_EQ(contents.countDirectories(), 3);
}

TEST(DirectoryContentsTest, FiltersAndReverseSortChangeOnlyTheirOwnList)
{
    for (char const* name : {"a.gcode", "b.txt", "c.gcode", "d/x", "e/x", "f.ufp/x"}) {
        TestEnvironment::writeFile(std::string("/media/usb0/") + name, "");
    }
    DirectoryContents contents("/media/usb0");
    // Builds a predicate that is true for names ending in suffix; a filter keeps the names for
    // which it is true.
    auto const endsWith = [](char const* suffix) {
        return [suffix](std::string const& name) {
            std::string const s(suffix);
            return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
    };
    contents.applyFileFilter(endsWith(".gcode"));
    EXPECT_EQ(files(contents), (Names{"a.gcode", "c.gcode"}));
    // The file filter leaves directories alone, including f.ufp.
    EXPECT_EQ(directories(contents), (Names{"d", "e", "f.ufp"}));

    // reverseSort reverses only the file list; directories keep their ascending order.
    contents.reverseSort();
    EXPECT_EQ(files(contents), (Names{"c.gcode", "a.gcode"}));
    EXPECT_EQ(directories(contents), (Names{"d", "e", "f.ufp"}));

    contents.applyDirectoryfilter([](std::string const& name) { return name != "e"; });
    EXPECT_EQ(directories(contents), (Names{"d", "f.ufp"}));
    EXPECT_EQ(files(contents), (Names{"c.gcode", "a.gcode"}));
}

TEST(DirectoryContentsTest, TheNewestFileWinsAndTheFirstAmongEquals)
{
    struct Case
    {
        char const* name;
        std::vector<std::pair<char const*, timespec>> files;
        std::string newest;
    };
    // Each case gets its own /media/usb<index> with a directory in it, which never counts as the
    // newest entry. Among equal times the name earlier in sorted order wins. A time of 2240524800
    // seconds is above 2147483647, the largest signed 32-bit value, and must still compare as
    // newest. A file stamped at the epoch gives an empty result, just like no files at all.
    Case const cases[] = {
        {"newest by seconds", {{"a", {100, 0}}, {"b", {300, 0}}, {"c", {200, 0}}}, "b"},
        {"newest by nanoseconds", {{"a", {100, 5}}, {"b", {100, 7}}, {"c", {100, 6}}}, "b"},
        {"first in list order among equals", {{"a", {100, 0}}, {"b", {300, 0}}, {"c", {300, 0}}}, "b"},
        {"dated after January 2038", {{"a", {2240524800, 0}}, {"b", {300, 0}}}, "a"},
        {"a file at the epoch is never newer than nothing", {{"a", {0, 0}}}, ""},
        {"no files", {}, ""},
    };
    int index = 0;
    for (auto const& c : cases) {
        std::string const folder = "/media/usb" + std::to_string(index++);
        fs::create_directories(TestEnvironment::hostPath(folder + "/only-a-directory"));
        for (auto const& [name, time] : c.files) {
            TestEnvironment::writeFile(folder + "/" + name, "");
            setModified(folder + "/" + name, time.tv_sec, time.tv_nsec);
        }
        EXPECT_EQ(DirectoryContents(folder).getLastModifiedFile(), c.newest) << c.name;
    }
}

TEST(DirectoryContentsTest, AFileThatVanishesIsSkippedWhenLookingForTheNewest)
{
    TestEnvironment::writeFile("/media/usb0/old", "");
    TestEnvironment::writeFile("/media/usb0/new", "");
    setModified("/media/usb0/old", 100, 0);
    setModified("/media/usb0/new", 200, 0);
    DirectoryContents contents("/media/usb0");
    // The file is removed after the listing is made, so getLastModifiedFile looks at times when it
    // is called and passes over a name that is gone.
    fs::remove(TestEnvironment::hostPath("/media/usb0/new"));
    EXPECT_EQ(contents.getLastModifiedFile(), "old");
}

TEST(DirectoryContentsTest, ADirectoryThatCannotBeOpenedListsAsEmpty)
{
    TestEnvironment::writeFile("/media/usb0/file", "");
    // A missing path and a regular file both give empty lists and no newest file.
    for (char const* path : {"/media/missing", "/media/usb0/file"}) {
        DirectoryContents contents(path);
        EXPECT_EQ(contents.countFiles(), 0) << path;
        EXPECT_EQ(contents.countDirectories(), 0) << path;
        EXPECT_EQ(contents.getLastModifiedFile(), "") << path;
    }
}

TEST(DirectoryContentsTest, ListingAgainReplacesTheContentsAndFollowsThePath)
{
    TestEnvironment::writeFile("/media/usb0/first", "");
    TestEnvironment::writeFile("/media/usb1/second", "");
    TestEnvironment::writeFile("/media/usb1/third", "");
    setModified("/media/usb1/second", 100, 0);
    setModified("/media/usb1/third", 50, 0);
    DirectoryContents contents("/media/usb0");
    // getDirectoryContents drops the usb0 listing, and the newest file is then looked up under
    // usb1, where second (100) beats third (50).
    contents.getDirectoryContents("/media/usb1");
    EXPECT_EQ(files(contents), (Names{"second", "third"}));
    EXPECT_EQ(contents.getLastModifiedFile(), "second");
}

} // namespace
