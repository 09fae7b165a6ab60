// Functions of system libraries that the program loads when it first needs them
// rather than with itself: most runs never need them, and each loaded library
// slows the start. COM's apartment is entered through them too.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

namespace toravell {

// The system library NAME, from the system folder only: never a copy of the same
// name planted beside the program or in the working folder, and neither are the
// libraries it loads in turn (shell32 loads shcore by name). Null when missing.
inline HMODULE loadSystemLibrary(const char* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    for (const char* c = name; *c != '\0'; ++c) path += static_cast<wchar_t>(*c);  // our names are ASCII
    if (HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    // A Windows 7 without update KB2533623 refuses the flag: the full path
    // still keeps a planted copy of the library itself out.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    return LoadLibraryW(path.c_str());
}

// The function NAME of MODULE as type F, or null when either is missing.
template <class F>
F libraryFunction(HMODULE module, const char* name) {
    return module == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// This thread in a single-threaded COM apartment while it lives, with ole32
// loaded at the first one. Where COM cannot be entered, entered() is false.
class ComApartment {
public:
    ComApartment() {
        const Functions& com = functions();
        entered_ = com.enter != nullptr && com.leave != nullptr &&
                   SUCCEEDED(com.enter(nullptr, COINIT_APARTMENTTHREADED));
    }
    ~ComApartment() {
        if (entered_) functions().leave();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool entered() const { return entered_; }

private:
    struct Functions {
        decltype(&CoInitializeEx) enter;
        decltype(&CoUninitialize) leave;
    };
    static const Functions& functions() {
        static const Functions com = [] {
            const HMODULE ole32 = loadSystemLibrary("ole32.dll");
            return Functions{libraryFunction<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx"),
                             libraryFunction<decltype(&CoUninitialize)>(ole32, "CoUninitialize")};
        }();
        return com;
    }

    bool entered_ = false;
};

}  // namespace toravell
