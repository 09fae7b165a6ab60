// The chime through libcanberra: the named file from the working folder when it
// is there, otherwise the desktop theme's "complete" sound. libcanberra (and the
// sound libraries behind it) is loaded at the first chime, not at start-up: a
// run that plays nothing, such as a command-line run, should not pay for it,
// and a system without it simply stays silent.
#include <canberra.h>
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/sound/sound.h"
#include "translation/translation.h"

namespace toravell {

namespace {

extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound card, ALSA prints its failures to stderr from inside
// libcanberra; a chime that cannot play must stay silent, so its error handler
// is replaced by one that says nothing. Looked up at run time: ALSA is
// libcanberra's business and may not be there at all.
void quietAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(quietAlsaError);
    // Stays loaded: the handler must outlive every sound.
}

// libcanberra's functions, looked up once.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;

    bool load() {
        void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) return false;
        create = reinterpret_cast<decltype(create)>(dlsym(library, "ca_context_create"));
        changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(library, "ca_context_change_props"));
        play = reinterpret_cast<decltype(play)>(dlsym(library, "ca_context_play"));
        return create != nullptr && changeProps != nullptr && play != nullptr;
    }
};

// One context for the whole run, used by one chime at a time.
struct Player {
    std::mutex mutex;
    Canberra ca;
    ca_context* context = nullptr;
    bool unusable = false;

    bool open() {
        if (context != nullptr) return true;
        if (unusable) return false;
        quietAlsa();
        unusable = !ca.load() || ca.create(&context) != CA_SUCCESS;
        if (!unusable)
            ca.changeProps(context, CA_PROP_APPLICATION_NAME, "Toravell", CA_PROP_APPLICATION_ID, "toravell", nullptr);
        return !unusable;
    }

    void play(const std::string& path) {
        std::lock_guard lock(mutex);
        if (!open()) return;
        if (!path.empty() &&
            ca.play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE, "event", nullptr) ==
                CA_SUCCESS)
            return;
        const std::string description = tr("Maps installed");
        ca.play(context, 0, CA_PROP_EVENT_ID, "complete", CA_PROP_EVENT_DESCRIPTION, description.c_str(), nullptr);
    }
};

Player& player() {
    // Never destroyed: a chime may still be playing while the program exits.
    static auto* p = new Player;
    return *p;
}

}  // namespace

void playSoundAsync(const std::string& fileName) {
    std::error_code error;
    std::string path;
    if (std::filesystem::is_regular_file(fileName, error)) path = std::filesystem::absolute(fileName, error).string();
    // Opening the sound system can take a while (or fail slowly): never on the
    // thread that draws the windows.
    std::thread([path] { player().play(path); }).detach();
}

}  // namespace toravell
