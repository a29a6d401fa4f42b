/*
 * Lists one directory into two sorted name lists, directories and everything else, which callers
 * then filter, visit, count or reverse. getLastModifiedFile reads the status of the files again
 * under the path of the last listing.
 */
#include "DirectoryContents.h"

#include "Clock.h"
#include "Platform.h"

#include <algorithm>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

DirectoryContents::DirectoryContents(std::string path) : m_path(std::move(path))
{
    getDirectoryContents(m_path);
}

void DirectoryContents::getDirectoryContents(std::string const& path)
{
    // The newest-file search reads the status of the names listed here, so
    // the path follows the listing.
    m_path = path;
    m_directories.clear();
    m_files.clear();
    // The device path is mapped to the host path for opendir and stat, while m_path keeps the
    // device form.
    std::string const hostDirectory = Platform::hostPath(path);
    DIR* directory = opendir(hostDirectory.c_str());
    if (directory == nullptr) {
        return;
    }
    while (dirent const* entry = readdir(directory)) {
        std::string name(entry->d_name);
        // Skipping every name with a leading dot also drops the "." and ".." entries.
        if (name.empty() || name.front() == '.') {
            continue;
        }
        struct stat status
        {};
        // An entry whose status cannot be read is listed as a file.
        bool const isDirectory =
            stat((hostDirectory + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        (isDirectory ? m_directories : m_files).push_back(std::move(name));
    }
    closedir(directory);
    // std::string compares bytes as unsigned values.
    std::sort(m_directories.begin(), m_directories.end());
    std::sort(m_files.begin(), m_files.end());
}

namespace {

void keep(std::vector<std::string>& names, DirectoryContents::Predicate const& predicate)
{
    // remove_if keeps the names that remain in their relative order, so the lists stay sorted.
    names.erase(
        std::remove_if(names.begin(), names.end(), [&](std::string const& name) { return !predicate(name); }),
        names.end());
}

} // namespace

void DirectoryContents::applyDirectoryfilter(Predicate const& predicate)
{
    keep(m_directories, predicate);
}

void DirectoryContents::applyFileFilter(Predicate const& predicate)
{
    keep(m_files, predicate);
}

void DirectoryContents::traverseDirectories(Visitor const& callback) const
{
    for (auto const& name : m_directories) {
        callback(name);
    }
}

void DirectoryContents::traverseFiles(Visitor const& callback) const
{
    for (auto const& name : m_files) {
        callback(name);
    }
}

void DirectoryContents::reverseSort()
{
    // Applied to the sorted list, this gives descending byte order until the next listing.
    std::reverse(m_files.begin(), m_files.end());
}

std::string DirectoryContents::getLastModifiedFile() const
{
    std::string newest;
    timespec newestTime{0, 0};
    std::string const hostDirectory = Platform::hostPath(m_path);
    for (auto const& name : m_files) {
        struct stat status
        {};
        if (stat((hostDirectory + "/" + name).c_str(), &status) != 0) {
            continue;
        }
        // The strict comparison keeps the earlier file when two times are equal; a file whose
        // status cannot be read is passed over.
        if (newestTime < status.st_mtim) {
            newestTime = status.st_mtim;
            newest = name;
        }
    }
    return newest;
}
