// A library planted beside the program under a system library's name
// (shcore.dll): the program must never load it. It does nothing itself; the
// test reads from Wine's loader trace whether it was loaded.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
extern "C" __declspec(dllexport) int PlantedBesideTheProgram() { return 1; }
