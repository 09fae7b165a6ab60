// The errors the component layer raises, with the texts users see in the error box.
// Headless: includes nothing but the standard library.
#pragma once

#include <stdexcept>
#include <string>

namespace toravell {

// Every error the system raises is one of these; the application's event dispatch
// shows it in the error box and goes on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline Error fileOpenError(const std::string& fileName) {
    return Error("Cannot open file " + fileName);
}

inline Error listIndexError(long long index) {
    return Error("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace toravell
