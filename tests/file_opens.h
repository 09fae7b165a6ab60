// Counts the openings of one file while it lives, where the system can tell.
#pragma once

#include <optional>
#include <string>

namespace toravell::testkit {

class FileOpenCounter {
public:
    explicit FileOpenCounter(const std::string& path);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    // How often the file was opened so far; nothing where this system cannot tell.
    std::optional<int> count();

private:
    int handle_ = -1;
    int count_ = 0;
};

}  // namespace toravell::testkit
