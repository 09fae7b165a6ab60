// A temporary working folder for a fuzzer's whole run, and the little the
// fuzzers need to write and compare folders.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace toravell::fuzz {

inline void check(bool condition) {
    if (!condition) std::abort();
}

// Makes a new folder for scratch files, removed when the fuzzer ends, and
// returns it: in memory where the system offers that (flushing to a disk would
// take most of the time).
inline std::filesystem::path makeScratchFolder(const char* name) {
    static std::filesystem::path made;
    std::error_code error;
    const std::filesystem::path root =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    made = root / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(made, error);
    std::filesystem::create_directories(made);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(made, ignored);
    });
    return made;
}

inline void writeFile(const std::filesystem::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Relative path -> content ("<folder>" for folders) of everything under a folder.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(entry.path(), folder).generic_string();
        tree[relative] = entry.is_directory() ? "<folder>" : readFile(entry.path());
    }
    return tree;
}

}  // namespace toravell::fuzz
