// The errors the component layer raises, with the texts users see in the error box.
// Headless: includes nothing but the standard library.
#pragma once

#include <stdexcept>
#include <string>

#include "forms/design_texts.h"

namespace toravell {

// Every error the system raises is one of these; the application's event dispatch
// shows it in the error box and goes on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline Error fileOpenError(const std::string& fileName) { return Error(designText("Cannot open file %1", fileName)); }

inline Error listIndexError(long long index) {
    return Error(designText("List index out of bounds (%1)", std::to_string(index)));
}

}  // namespace toravell
