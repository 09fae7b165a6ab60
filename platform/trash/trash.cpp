/*
 * Routes both ways of trashing a file through one shared, mutex-guarded replacement, falling back
 * to the matching system function when none is set.
 */
#include "platform/trash/trash.h"

#include <mutex>

namespace toravell {

namespace {

std::mutex replacementMutex;
std::function<Status(const std::string&)> replacement;

// Returns a copy, so the caller runs it after the lock is released and a replacement ending
// meanwhile cannot destroy it mid-call.
std::function<Status(const std::string&)> replacementTrash() {
    std::lock_guard lock(replacementMutex);
    return replacement;
}

}  // namespace

Status moveToTrash(const std::string& name) {
    const auto trash = replacementTrash();
    return trash ? trash(name) : moveToSystemTrash(name);
}

// A replacement trash moves the file: what follows works either way.
Status keepInTrash(const std::string& name) {
    const auto trash = replacementTrash();
    return trash ? trash(name) : keepInSystemTrash(name);
}

TrashReplacement::TrashReplacement(std::function<Status(const std::string& name)> trash) {
    std::lock_guard lock(replacementMutex);
    replacement = std::move(trash);
}

TrashReplacement::~TrashReplacement() {
    std::lock_guard lock(replacementMutex);
    // An empty function tests false, which brings back the system's trash.
    replacement = nullptr;
}

}  // namespace toravell
