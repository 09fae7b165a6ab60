/*
 * Sends each file to the replacement trash if one is set, otherwise to the system's, with a mutex
 * guarding the shared setting.
 */
#include "platform/trash.h"

#include <mutex>

namespace toravell {

namespace {

std::mutex replacementMutex;
std::function<Status(const std::string&)> replacement;

}  // namespace

Status moveToTrash(const std::string& name) {
    std::function<Status(const std::string&)> trash;
    {
        std::lock_guard lock(replacementMutex);
        // Copied so that the call below runs without holding the lock.
        trash = replacement;
    }
    return trash ? trash(name) : moveToSystemTrash(name);
}

TrashReplacement::TrashReplacement(std::function<Status(const std::string& name)> trash) {
    std::lock_guard lock(replacementMutex);
    replacement = std::move(trash);
}

TrashReplacement::~TrashReplacement() {
    std::lock_guard lock(replacementMutex);
    replacement = nullptr;
}

}  // namespace toravell
