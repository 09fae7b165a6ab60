// Resource numbers shared by toravell.rc and the code that loads them.
// Plain #defines: the resource compiler reads this file too.
#pragma once

// Explorer shows the icon with the lowest number as the program's icon.
#define IDI_TORAVELL 1

#define IDB_INSTALL 101
#define IDB_EXIT 102
#define IDB_EMPTY_CACHE 103
#define IDB_SAVE 104
#define IDB_SCHEDULE 105
