// The system trash as the tests see it: a private one for the test run, never
// the user's own. On Linux the run's $XDG_DATA_HOME is set to a temporary folder
// before any test runs; under Wine, ctest sets it for the Unix side, where the
// Recycle Bin ends up.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace toravell::testkit {

// The trash folder (holding files/ and info/); empty when this run has none it
// can look into.
std::filesystem::path trashFolder();

// Whether this run can look into its trash. When it cannot, the running test is
// marked skipped with the reason (its other checks still count): a check of the
// trash never passes by seeing nothing.
bool canSeeTrash();

// What the trash holds: name in files/ -> content.
std::map<std::string, std::string> trashedFiles();

// The original path of each trashed file, from its info file: name -> Path
// value, percent escapes decoded. An info file without a matching file, or one
// without "[Trash Info]" and a DeletionDate, shows as "<bad info>".
std::map<std::string, std::string> trashedPaths();

// Empties the test run's trash.
void emptyTrash();

}  // namespace toravell::testkit
