// Late-bound automation: objects reached by a programmatic identifier and called
// by member name, as the Windows shell's object model is. Errors carry the
// platform's own texts. Where the system has no automation, nothing can be created.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace toravell {

// Holds COM for this thread, apartment-threaded, while it lives: entered at the
// first automation call rather than at once, so that a program's windows show
// before COM has started, and left when the session ends. Does nothing where
// there is no COM.
class AutomationSession {
public:
    AutomationSession();
    ~AutomationSession();
    AutomationSession(const AutomationSession&) = delete;
    AutomationSession& operator=(const AutomationSession&) = delete;
};

// A failed automation call, with the text the user sees.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AutomationObject;
using ObjectRef = std::shared_ptr<AutomationObject>;  // the last reference releases the object

// An automation value: empty, a 32-bit integer, a text, or an object.
class Variant {
public:
    Variant() = default;
    Variant(std::int32_t number) : value_(number) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(const char* text) : value_(std::string(text)) {}
    // A null reference makes an empty value: nothing can be called through it.
    Variant(ObjectRef object) {
        if (object) value_ = std::move(object);
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int32_t>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(value_); }

    // Conversions raise AutomationError when the value has no such form.
    std::int32_t toInteger() const;
    std::string toText() const;
    // The object held; raises when the value holds none.
    ObjectRef object() const;

private:
    std::variant<std::monostate, std::int32_t, std::string, ObjectRef> value_;
};

enum class CallKind { Method, PropertyGet };

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // Calls a member by its name with the arguments in order, asking for a result.
    virtual Variant invoke(const std::string& member, CallKind kind, const std::vector<Variant>& arguments) = 0;

    Variant call(const std::string& method, const std::vector<Variant>& arguments = {}) {
        return invoke(method, CallKind::Method, arguments);
    }
    Variant get(const std::string& property) { return invoke(property, CallKind::PropertyGet, {}); }
};

// Creates an object from a programmatic identifier such as "Shell.Application".
using AutomationFactory = std::function<ObjectRef(const std::string& progId)>;

// The system's factory; empty where the system has no automation.
AutomationFactory systemAutomationFactory();

// The error text for an unknown member, as automation reports it.
std::string unknownMemberText(const std::string& member);

}  // namespace toravell
