// The user's Documents folder moved, as users move it, to a folder of a test's,
// and put back afterwards. The shell reads it from the registry of the Wine
// prefix all test processes share, so a move holds a named mutex: tests run in
// parallel take turns instead of moving it under each other.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace toravell::testkit {

class MovedDocuments {
public:
    explicit MovedDocuments(const std::filesystem::path& documents)
        : turn_(CreateMutexW(nullptr, FALSE, L"Local\\toravell-tests-documents-folder")) {
        WaitForSingleObject(turn_, INFINITE);
        RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        wchar_t old[MAX_PATH * 2];
        DWORD size = sizeof old, type = 0;
        if (RegQueryValueExW(key_, L"Personal", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS)
            saved_ = std::wstring(old, size / sizeof(wchar_t));
        savedType_ = type;
        set(documents.wstring(), REG_EXPAND_SZ);
    }
    ~MovedDocuments() {
        if (saved_) set(saved_->c_str(), savedType_);
        else RegDeleteValueW(key_, L"Personal");
        RegCloseKey(key_);
        ReleaseMutex(turn_);
        CloseHandle(turn_);
    }
    MovedDocuments(const MovedDocuments&) = delete;
    MovedDocuments& operator=(const MovedDocuments&) = delete;

private:
    static constexpr const wchar_t* kShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    void set(const std::wstring& value, DWORD type) {
        RegSetValueExW(key_, L"Personal", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    HANDLE turn_;
    HKEY key_ = nullptr;
    std::optional<std::wstring> saved_;
    DWORD savedType_ = REG_EXPAND_SZ;
};

}  // namespace toravell::testkit
