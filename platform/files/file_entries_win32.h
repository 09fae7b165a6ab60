// Helpers of the Win32 file work that use the W functions with UTF-8 names.
// Windows only; included by the Win32 platform files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace toravell {

// A handle of ours, closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    bool close() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

// The name for the W functions: UTF-16, and long absolute names as "\\?\" paths
// (defined with the rest of the file work in files_win32.cpp).
std::wstring longPath(const std::string& path);

// Removes the temporary files of ours (tagged `tag`) whose process is gone from
// the folder ("." or a name ending in a separator), read-only ones and ones in
// folders too deep for the A functions included.
void removeStaleTemporaryFiles(const std::string& folder, std::string_view tag, bool (*processIsGone)(std::uint64_t));

// Flushes the folders holding these files, once each, where the file system
// lets a folder be flushed (not every one does, and that is no failure).
void flushFolders(const std::vector<std::string>& names);

}  // namespace toravell
