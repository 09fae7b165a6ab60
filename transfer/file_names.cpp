#include "transfer/file_names.h"

namespace toravell {

bool isPlainFileName(std::string_view name) {
    if (name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

}  // namespace toravell
