// The text of the error a piece of work raises, for asserting on it.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace toravell::testkit {

// The error's text, or "<no error>" when the work raises none.
inline std::string raisedText(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace toravell::testkit
