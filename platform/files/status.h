// The outcome of a file operation: failures come back as values with the
// system's reason; nothing in platform/ raises for them.
#pragma once

#include <string>
#include <utility>

namespace toravell {

// The outcome of a file operation: ok, or failed with the system's reason.
struct Status {
    bool ok = true;
    std::string reason;

    static Status success() { return {}; }
    static Status failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace toravell
