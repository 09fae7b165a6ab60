// The text domain of the program's catalogues, as gettext names them on
// Linux: the lookups and the start that binds the domain share it.
#pragma once

namespace toravell {

inline constexpr const char* kTextDomain = "toravell";

}  // namespace toravell
