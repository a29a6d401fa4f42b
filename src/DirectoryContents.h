#pragma once

#include "NoCopy.h"

#include <functional>
#include <string>
#include <vector>

// A snapshot of one directory: the names (not paths) of its subdirectories
// and of every other entry, each list in ascending byte order. Names that
// begin with "." are left out. Names are bytes as the file system gives
// them; they need not be UTF-8.
class DirectoryContents : private NoCopy
{
public:
    using Predicate = std::function<bool(std::string const&)>;
    using Visitor = std::function<void(std::string const&)>;

    // Lists the device path at once.
    explicit DirectoryContents(std::string path);

    // Lists path in place of the current contents; a directory that cannot
    // be opened lists as empty.
    void getDirectoryContents(std::string const& path);
    // Keep only the names for which predicate holds, in their order.
    void applyDirectoryfilter(Predicate const& predicate);
    void applyFileFilter(Predicate const& predicate);
    void traverseDirectories(Visitor const& callback) const;
    void traverseFiles(Visitor const& callback) const;
    int countDirectories() const { return static_cast<int>(m_directories.size()); }
    int countFiles() const { return static_cast<int>(m_files.size()); }
    // Reverses the files; the directories keep their order.
    void reverseSort();
    // The file modified last (the first in list order among equals); the
    // empty text when there is none.
    std::string getLastModifiedFile() const;

private:
    std::string m_path;
    std::vector<std::string> m_directories;
    std::vector<std::string> m_files;
};
