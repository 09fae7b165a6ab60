// The command-line modes, for scheduled and scripted runs: they work in the
// working folder as the windows do, print to standard output and error, open no
// window and play no sound. Headless.
#pragma once

#include "app/command_line.h"
#include "platform/console.h"

namespace toravell {

// --list: the maps of Cache.ini, one a line, as the map list shows them. Exit
// code 1, with "No maps in your Cache", when there is no readable index.
int listMapsCommand(const Output& output);

// --install NAME... and --install-all [--empty]: the install of the install
// button, with every one of its rules; one line per map and a summary. Exit code
// 0 only when every map asked for was installed.
int installCommand(const CommandLine& command, const Output& output);

}  // namespace toravell
