#include "transfer/file_names.h"

#include <array>

namespace toravell {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these names, with any extension after them and
// with spaces before the extension; so does Wine, for a game run under it.
bool isDeviceName(std::string_view name) {
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string stem;
    for (char c : name) stem += upper(c);
    static constexpr std::array<std::string_view, 6> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : plain)
        if (stem == device) return true;
    // COM0 to COM9 and LPT0 to LPT9, and with a superscript 1, 2 or 3 (in UTF-8).
    if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    const std::string_view number = std::string_view(stem).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::optional<NameProblem> fileNameProblem(std::string_view name) {
    if (name == "." || name == "..") return NameProblem::FolderName;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':') return NameProblem::FolderSeparator;
        if (u < 0x20 || u == 0x7F) return NameProblem::ControlCharacter;
        if (c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*') return NameProblem::WindowsCharacter;
    }
    if (isDeviceName(name)) return NameProblem::DeviceName;
    return std::nullopt;
}

}  // namespace toravell
