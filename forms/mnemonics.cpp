/*
 * Chooses hot keys in a single pass, earlier captions first.
 */
#include "forms/mnemonics.h"

#include <cctype>
#include <set>

namespace toravell {

std::vector<std::size_t> automaticMnemonics(const std::vector<std::string>& captions) {
    std::set<int> taken;
    std::vector<std::size_t> positions;
    for (const std::string& caption : captions) {
        std::size_t at = kNoMnemonic;
        for (std::size_t k = 0; k < caption.size() && at == kNoMnemonic; ++k) {
            const auto c = static_cast<unsigned char>(caption[k]);
            // A letter is taken in either case: for "File" and "Find" the positions are 0 and 1.
            // Bytes from 0x80 up never qualify.
            if (c < 0x80 && std::isalnum(c) && taken.insert(std::tolower(c)).second) at = k;
        }
        positions.push_back(at);
    }
    return positions;
}

}  // namespace toravell
