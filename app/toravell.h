// The program's start-up and run, with whichever desktop the build links.
#pragma once

#include "forms/application.h"
#include "forms/desktop.h"

namespace toravell {

// Titles the application and creates the main window, then the hidden
// Configuration window.
void startToravell(Application& app);

// Starts the program, serves events until the main window closes, and returns
// the exit code, always 0.
int runToravell(Desktop& desktop);

}  // namespace toravell
