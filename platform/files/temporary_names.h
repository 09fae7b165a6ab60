// The names of our temporary files: short, so that any name the file system
// takes as a final name can be written through one, and recognisably ours, so
// that leftovers of a killed run can be found and removed. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toravell {

// "toravell-<tag><process id>-<serial>.tmp". The tag tells the systems apart:
// a Windows build under Wine and a Linux build may write into one folder, and
// their process ids are not the same numbers.
std::string temporaryName(std::string_view tag, std::uint64_t processId, std::uint64_t serial);

// The process id in a temporary name of ours with that tag; nothing for any
// other name.
std::optional<std::uint64_t> temporaryOwner(std::string_view name, std::string_view tag);

// True the first time in this run that it is asked about the folder (however
// its name is spelt): stale temporary files are looked for once per folder.
bool firstVisit(const std::string& folder);

// This build's tag, and this process's id as our temporary names carry it.
extern const std::string_view kTemporaryTag;
std::uint64_t thisProcessId();

}  // namespace toravell
