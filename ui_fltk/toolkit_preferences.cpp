// FLTK 1.3 keeps its options (read by its widgets on their first use) and its
// file chooser's settings in ~/.fltk, writing the file even when it only reads
// it, and offers no way to turn that off. Toravell keeps no settings there:
// the link (ui_fltk/CMakeLists.txt) sends FLTK's every opening of the user's
// or the system's preferences here, and they are opened inside /dev/null
// instead, where nothing can be read or written, not even by root. FLTK then
// goes by its defaults, as it does for a user who never set an option.
#include <new>

#include <FL/Fl_Preferences.H>

extern "C" void __wrap__ZN14Fl_PreferencesC1ENS_4RootEPKcS2_(Fl_Preferences* self, Fl_Preferences::Root,
                                                            const char* vendor, const char* application) {
    ::new (static_cast<void*>(self)) Fl_Preferences("/dev/null", vendor, application);
}
