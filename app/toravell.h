// The program's start: the command line, the Cache folder it works in, and then
// either the windows, with whichever desktop the build links, or a command-line
// mode, which opens no window.
#pragma once

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/desktop.h"
#include "platform/console/console.h"

namespace toravell {

// Runs the program for the arguments after its name and returns the exit code.
// The desktop is made only when the windows are wanted: the command-line modes
// never connect to a display, and print to `output`. With `terminal`, an
// install asks it whether standard error is a terminal, to show its progress there.
int runProgram(const std::vector<std::string>& arguments, Desktop& (*desktop)(), const Output& output = writeText,
               bool (*terminal)(Stream) = nullptr);

// Titles the application and creates the main window, then the hidden
// Configuration window.
void startToravell(Application& app);

// Starts the windows, serves events until the main window closes, and returns
// the exit code, always 0.
int runToravell(Desktop& desktop);

}  // namespace toravell
