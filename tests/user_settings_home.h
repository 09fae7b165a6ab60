// Points the user's settings folder of the program (XDG_CONFIG_HOME, APPDATA)
// into a test's own folder while it lives, so no test touches the real one.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace toravell::testkit {

class UserSettingsHome {
public:
    explicit UserSettingsHome(const std::string& folder) {
        for (const char* name : {"XDG_CONFIG_HOME", "APPDATA"}) {
            const char* old = std::getenv(name);
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            set(name, folder);
        }
    }
    ~UserSettingsHome() {
        int k = 0;
        for (const char* name : {"XDG_CONFIG_HOME", "APPDATA"}) set(name, saved_[k++].value_or(""));
    }
    UserSettingsHome(const UserSettingsHome&) = delete;
    UserSettingsHome& operator=(const UserSettingsHome&) = delete;

private:
    static void set(const char* name, const std::string& value) {
#ifdef _WIN32
        _putenv_s(name, value.c_str());  // also the system's copy, which the program reads
#else
        ::setenv(name, value.c_str(), 1);
#endif
    }
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace toravell::testkit
