/*
 * Counts openings through Linux inotify: the constructor sets a watch on the file, and each call
 * to count drains the waiting events and adds the openings to a running total.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include "file_opens.h"

namespace toravell::testkit {

FileOpenCounter::FileOpenCounter(const std::string& path) {
    // Non-blocking, so that the read loop in count ends once the queue is empty instead of waiting
    // for another event.
    handle_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closings are watched too: identical events in a row would merge into one.
    if (handle_ >= 0 && inotify_add_watch(handle_, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(handle_);
        handle_ = -1;
    }
}

FileOpenCounter::~FileOpenCounter() {
    if (handle_ >= 0) ::close(handle_);
}

std::optional<int> FileOpenCounter::count() {
    if (handle_ < 0) return std::nullopt;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(handle_, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(p);
            if (event->mask & IN_OPEN) ++count_;
            p += sizeof(inotify_event) + event->len;
        }
    }
    return count_;
}

}  // namespace toravell::testkit
