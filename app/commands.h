// The command-line modes, for scheduled and scripted runs: they work in the
// working folder as the windows do, print to standard output and error, open no
// window and play no sound. Headless.
#pragma once

#include "app/command_line.h"
#include "platform/console/console.h"

namespace toravell {

// --list: the maps of Cache.ini, one a line, as the map list shows them. Exit
// code 1, with "No maps in your Cache", when there is no readable index.
int listMapsCommand(const Output& output);

// --needs NAME: the packages the map needs, directly or through others, each
// once, a line each: the package, a tab, and where it is ("cache <key>.uxx",
// "installed <file>" in the custom maps folder, or "absent"). The map is the
// index's of that name (its cache file), else <NAME>.ut3 in the custom maps
// folder. Exit code 1, with the reason, when the map is in neither or cannot be
// read as a package.
int needsCommand(const CommandLine& command, const Output& output);

// --install NAME... and --install-all [--empty]: the install of the install
// button, with every one of its rules; one line per map and a summary. Exit code
// 0 only when every map asked for was installed (or, with --install-all, when
// Cache.ini lists none); kInterruptedExitCode when an interrupt stopped it.
// With `progress`, a line on standard error that rewrites itself tells how far
// it got (for a terminal, never for a script's log).
int installCommand(const CommandLine& command, const Output& output, bool progress = false);

}  // namespace toravell
