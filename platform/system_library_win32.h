// Functions of system libraries that the program loads when it first needs them
// rather than with itself: most runs never need them, and each loaded library
// slows the start.
#pragma once

#include <windows.h>

#include <string>

namespace toravell {

// The system library NAME, from the system folder only: never a copy of the same
// name planted beside the program or in the working folder. Null when missing.
inline HMODULE loadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return LoadLibraryA((std::string(folder, length) + '\\' + name).c_str());
}

// The function NAME of MODULE as type F, or null when either is missing.
template <class F>
F libraryFunction(HMODULE module, const char* name) {
    return module == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace toravell
