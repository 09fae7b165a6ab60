// Text inside the program is UTF-8 bytes; Windows takes and gives UTF-16. Every
// Windows call of platform/ converts here, at its edge, so any user name, folder
// and map name works whatever the system's ANSI code page is.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "translation/translation.h"

namespace toravell {

// The text as UTF-16. Text inside the program is UTF-8; a piece that is not
// was written in the ANSI code page (a settings file of an older version) and
// is read in it, as it always was. A path is taken a name at a time, so that
// one such name never changes how the rest of the path is read.
inline std::wstring wideText(std::string_view text) {
    const auto convert = [](std::string_view piece, std::wstring& wide) {
        if (piece.empty()) return;
        const int size = static_cast<int>(piece.size());
        UINT codePage = CP_UTF8;
        DWORD flags = MB_ERR_INVALID_CHARS;
        int n = MultiByteToWideChar(codePage, flags, piece.data(), size, nullptr, 0);
        if (n <= 0) {
            codePage = CP_ACP;
            flags = 0;
            n = MultiByteToWideChar(codePage, flags, piece.data(), size, nullptr, 0);
            if (n <= 0) return;
        }
        const std::size_t at = wide.size();
        wide.resize(at + static_cast<std::size_t>(n));
        MultiByteToWideChar(codePage, flags, piece.data(), size, wide.data() + at, n);
    };
    std::wstring wide;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0 ||
        text.empty()) {
        convert(text, wide);
        return wide;
    }
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\\/");
        convert(text.substr(0, end), wide);
        if (end == std::string_view::npos) break;
        wide += static_cast<wchar_t>(text[end]);
        text.remove_prefix(end + 1);
    }
    return wide;
}

// The UTF-16 text as UTF-8.
inline std::string utf8Text(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

// The system's text for an error code, in UTF-8, without its line end.
inline std::string systemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = length ? utf8Text(std::wstring_view(buffer, length)) : fill(tr("System error %1"), code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace toravell
