// The entries of folders: found by pattern or without regard to letter case,
// and what they are.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/files/posix_file_helpers.h"
#include "platform/files/wildcard.h"

namespace toravell {

// Answers questions about names and folders with POSIX calls, asking the file system anew each
// time and keeping no results. Look-ups blind to letter case go through findEntryNamed, to which
// modificationTime and holdsFile pass a test that decides which entry counts. Relative paths start
// at the process's working folder, so a successful changeFolder alters what later calls find.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::vector<std::string> findEntries(const std::string& pattern) {
    std::vector<std::string> found;
    for (std::string& entry : folderEntries("."))
        if (wildcardMatch(pattern, entry)) found.push_back(std::move(entry));
    return found;
}

std::string absoluteFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (::realpath(folder.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return resolved;
}

bool changeFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

bool findEntryNamed(const std::string& folder, const std::string& name,
                    const std::function<bool(const std::string& entry)>& take) {
    // The exact spelling wins over its variants; among those, the folder's listing order decides.
    if (take(name)) return true;
    for (const std::string& entry : folderEntries(folder.c_str()))
        if (entry != name && sameNameIgnoringCase(entry, name) && take(entry)) return true;
    return false;
}

std::optional<std::int64_t> modificationTime(const std::string& folder, const std::string& name) {
    std::optional<std::int64_t> time;
    findEntryNamed(folder, name, [&](const std::string& entry) {
        struct stat st {};
        // Follows links, unlike holdsFile, so a link to a file counts. Refusing a folder lets the
        // search go on to another spelling.
        if (::stat((folder + "/" + entry).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
        // Nanoseconds: 2 s and 5 ns give 2000000005. The cast comes first so that the product is
        // computed in 64 bits.
        time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return true;
    });
    return time;
}

bool holdsFile(const std::string& folder, const std::string& name) {
    return findEntryNamed(folder, name, [&](const std::string& entry) {
        // A link could make any folder look like the game's.
        struct stat st {};
        return ::lstat((folder + "/" + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    });
}

FolderProblem folderProblem(const std::string& folder) {
    using Kind = FolderProblem::Kind;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        // ENOTDIR means that an earlier part of the path is not a folder, as in "a.txt/b".
        if (errno == ENOENT || errno == ENOTDIR) return {Kind::Missing, {}};
        return {Kind::CannotOpen, std::strerror(errno)};
    }
    if (!S_ISDIR(st.st_mode)) return {Kind::NotAFolder, {}};
    // On a folder, X_OK asks for the right to enter it, which chdir needs; listing it is a
    // separate right.
    if (::access(folder.c_str(), X_OK) != 0) return {Kind::CannotOpen, std::strerror(errno)};
    // Also reached for a folder that can be entered, so the result means something only after
    // changeFolder has failed.
    return {Kind::CannotOpen, {}};
}

std::optional<std::int64_t> folderModificationTime(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// fileNameKey must keep to the same rule, or sets of names would disagree with this comparison.
bool sameFileName(std::string_view a, std::string_view b) { return a == b; }

std::string fileNameKey(std::string_view name) { return std::string(name); }

}  // namespace toravell
