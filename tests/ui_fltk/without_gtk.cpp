// Preloaded into the program by a GUI test (LD_PRELOAD): GTK cannot be
// loaded, as on a system without it, so FLTK's folder browser is its own
// file chooser rather than GTK's.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int flags) {
    if (file != nullptr && std::strstr(file, "libgtk") != nullptr) return nullptr;
    static auto* const next = reinterpret_cast<void* (*)(const char*, int)>(dlsym(RTLD_NEXT, "dlopen"));
    return next(file, flags);
}
