/*
 * Gives each test process a trash of its own and reads back what landed in it. Static objects
 * prepare a private data home before main and remove it at exit. The readers below start from
 * trashFolder and look into its two halves, files for the contents and info for the original
 * paths, matched by name. They pass error codes when opening folders, so a missing trash looks
 * like an empty one; a test therefore asks canSeeTrash before it trusts what they return.
 */
#include "trash_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace toravell::testkit {

namespace {

#if defined(_WIN32)
// Declared early because the static initialiser below already calls it.
fs::path trashFolderUnderWine();
// Wine sets up its trash at the first file trashed, and only inside a folder
// that exists: made before main.
const bool dataHomeMade = [] {
    // One trash per test process: ctest runs several at once.
    char unixFolder[4096];
    // Returns the length without the final zero, 0 when unset, or the size needed when the buffer
    // is too small. Only 1 to 4095 means a complete value.
    const DWORD n = GetEnvironmentVariableA("XDG_DATA_HOME", unixFolder, sizeof unixFolder);
    // Each process adds its own subfolder: /tmp/x becomes /tmp/x/p42 in process 42. The new value
    // must be set before trashFolderUnderWine reads the variable again.
    if (n > 0 && n < sizeof unixFolder && unixFolder[0] == '/')
        SetEnvironmentVariableA("XDG_DATA_HOME",
                                (std::string(unixFolder) + "/p" + std::to_string(GetCurrentProcessId())).c_str());
    std::error_code ignored;
    const fs::path trash = trashFolderUnderWine();
    // The parent is the data home itself; the Trash folder inside is left for Wine to make.
    if (!trash.empty()) fs::create_directories(trash.parent_path(), ignored);
    // The value means nothing; the variable exists so that the lambda runs during static
    // initialisation.
    return true;
}();
// Reads the variable again at exit. It then holds the process's own subfolder, so other test
// processes keep theirs.
struct DataHomeRemoval {
    ~DataHomeRemoval() {
        std::error_code ignored;
        const fs::path trash = trashFolderUnderWine();
        if (!trash.empty()) fs::remove_all(trash.parent_path(), ignored);
    }
} const dataHomeRemoval;
#else
// Set before main, so no trashing in this run, however early, finds the user's.
struct PrivateDataHome {
    fs::path folder;
    PrivateDataHome() {
        // The process id keeps tests that run at the same time apart.
        folder = fs::temp_directory_path() / ("toravell-test-data-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~PrivateDataHome() {
        // An error code instead of an exception, which would end the program if it left a
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};
// trashFolder reads this object, so it must not be called from another file's static initialiser,
// which may run first.
const PrivateDataHome privateDataHome;
#endif

// Binary, so contents compare byte for byte. A file that does not open reads as empty text.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Turns "a%20b" into "a b": the two digits are read as hexadecimal, 0x20. A % with fewer than two
// characters after it is copied as it stands.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

#if defined(_WIN32)
namespace {
fs::path trashFolderUnderWine() {
    // Wine hands the Unix environment over; its trash is there, reached as Z:.
    char unixFolder[4096];
    const DWORD n = GetEnvironmentVariableA("XDG_DATA_HOME", unixFolder, sizeof unixFolder);
    // An empty path tells callers that there is no trash to look into.
    if (n == 0 || n >= sizeof unixFolder || unixFolder[0] != '/') return {};
    return fs::path("Z:" + std::string(unixFolder)) / "Trash";
}
}  // namespace
#endif

fs::path trashFolder() {
#if defined(_WIN32)
    return trashFolderUnderWine();
#else
    return privateDataHome.folder / "Trash";
#endif
}

namespace {
// GTEST_SKIP returns from the function it stands in and so needs a void one; canSeeTrash returns a
// bool.
void skipTrashChecks() { GTEST_SKIP() << "this run has no trash to look into, so what went there is not checked"; }
}  // namespace

bool canSeeTrash() {
    if (!trashFolder().empty()) return true;
    skipTrashChecks();
    // The skip does not stop the calling test, so the caller has to leave out its trash checks on
    // false.
    return false;
}

std::map<std::string, std::string> trashedFiles() {
    std::map<std::string, std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(trashFolder() / "files", ignored))
        files[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : readAll(entry.path());
    return files;
}

std::map<std::string, std::string> trashedPaths() {
    std::map<std::string, std::string> paths;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(trashFolder() / "info", ignored)) {
        std::string name = entry.path().filename().string();
        const std::string suffix = ".trashinfo";
        // The length test comes first: it keeps the subtraction from going below zero and passes
        // over a bare ".trashinfo".
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // "a.txt.trashinfo" becomes "a.txt", the same key that trashedFiles uses.
        name.resize(name.size() - suffix.size());
        const std::string info = readAll(entry.path());
        std::string path = "<bad info>";
        // The newline in front ties the match to the start of a line. The value begins 6
        // characters on and runs to the next newline, or to the end of the text when there is
        // none.
        const std::size_t at = info.find("\nPath=");
        if (info.rfind("[Trash Info]\n", 0) == 0 && at != std::string::npos &&
            info.find("\nDeletionDate=") != std::string::npos && fs::exists(trashFolder() / "files" / name, ignored))
            path = unescaped(info.substr(at + 6, info.find('\n', at + 6) - at - 6));
        paths[name] = path;
    }
    return paths;
}

void emptyTrash() {
    // The folders stay: Wine makes them once per process.
    std::error_code ignored;
    for (const char* folder : {"files", "info"})
        for (const auto& entry : fs::directory_iterator(trashFolder() / folder, ignored))
            fs::remove_all(entry.path(), ignored);
}

}  // namespace toravell::testkit
