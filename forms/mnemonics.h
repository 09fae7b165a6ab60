// Keyboard mnemonics for menu captions that carry none: each caption gets the
// first letter or digit that no caption before it took, as the original
// platform's automatic hot keys did. One rule for every front end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace toravell {

inline constexpr std::size_t kNoMnemonic = std::string::npos;

// For each caption, the position of its mnemonic, or kNoMnemonic when every
// letter of it is taken.
std::vector<std::size_t> automaticMnemonics(const std::vector<std::string>& captions);

}  // namespace toravell
