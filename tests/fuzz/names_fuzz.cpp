// The checks that stand between outside names and file names: the plain-name
// check, the file-search pattern matcher, and the names of our temporary files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/temporary_names.h"
#include "platform/files/wildcard.h"
#include "transfer/file_names.h"

using namespace toravell;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "*" and "?" the obvious way: a table of which pattern prefix matches which
// name prefix.
bool referenceMatch(std::string_view pattern, std::string_view name) {
    std::vector<std::vector<char>> match(pattern.size() + 1, std::vector<char>(name.size() + 1, 0));
    match[0][0] = 1;
    for (std::size_t p = 1; p <= pattern.size(); ++p) {
        const char c = pattern[p - 1];
        for (std::size_t n = 0; n <= name.size(); ++n) {
            if (c == '*') {
                match[p][n] = match[p - 1][n] || (n > 0 && match[p][n - 1]);
            } else if (n > 0) {
                match[p][n] = match[p - 1][n - 1] && (c == '?' || lower(c) == lower(name[n - 1]));
            }
        }
    }
    return match[pattern.size()][name.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // A plain name holds no way out of its folder.
    if (isPlainFileName(input)) {
        check(input != "." && input != "..");
        for (char c : input) check(c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }

    // Pattern and name, split at the first NUL.
    const std::size_t cut = input.find('\0');
    if (cut != std::string_view::npos && cut <= 64) {
        const std::string_view pattern = input.substr(0, cut), name = input.substr(cut + 1);
        check(wildcardMatch(pattern, name) == referenceMatch(pattern, name));
        check(sameNameIgnoringCase(pattern, name) == sameNameIgnoringCase(name, pattern));
    }

    // Only our own temporary names are taken for ours, and each gives back its owner.
    for (std::string_view tag : {std::string_view(""), std::string_view("w")}) {
        if (const std::optional<std::uint64_t> owner = temporaryOwner(input, tag)) {
            check(input.substr(0, 9) == "toravell-" && input.size() >= 4 && input.substr(input.size() - 4) == ".tmp");
            check(input.find(std::to_string(*owner)) != std::string_view::npos);
        }
    }
    if (size >= 16) {
        std::uint64_t pid = 0, serial = 0;
        for (int i = 0; i < 8; ++i) pid = pid << 8 | data[i];
        for (int i = 8; i < 16; ++i) serial = serial << 8 | data[i];
        check(temporaryOwner(temporaryName("w", pid, serial), "w") == pid);
        check(!temporaryOwner(temporaryName("w", pid, serial), ""));
        check(isPlainFileName(temporaryName("", pid, serial)));
    }
    return 0;
}
