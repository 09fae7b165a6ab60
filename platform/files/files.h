// File work of the program: the working folder (the game's Cache folder) and the
// custom maps folder, all of it. Bare names resolve against the current folder.
// Failures come back as values with the system's reason; nothing here raises.
#pragma once

#include "platform/files/copying.h"
#include "platform/files/folder_entries.h"
#include "platform/files/identity.h"
#include "platform/files/reading.h"
#include "platform/files/status.h"
