/*
 * Converts an automation value to an integer, a text or an object. Each conversion tries the
 * alternatives the value can hold and otherwise throws one message, which names the held type and
 * the wanted one.
 */
#include "platform/automation/automation.h"

#include <charconv>

#include "translation/translation.h"

namespace toravell {

namespace {

const char* kindName(const Variant& v) {
    if (v.isEmpty()) return "Empty";
    if (v.isInteger()) return "Integer";
    if (v.isText()) return "String";
    return "Dispatch";
}

AutomationError conversionError(const Variant& v, const char* to) {
    // TRANSLATORS: %1 and %2 are the names of types (Empty, Integer, String, Dispatch), which stay as they are.
    return AutomationError(fill(tr("Could not convert variant of type (%1) into type (%2)"), kindName(v), to));
}

}  // namespace

std::int32_t Variant::toInteger() const {
    if (const auto* n = std::get_if<std::int32_t>(&value_)) return *n;
    if (isEmpty()) return 0;
    if (const auto* s = std::get_if<std::string>(&value_)) {
        std::int32_t n = 0;
        const char* end = s->data() + s->size();
        auto [ptr, error] = std::from_chars(s->data(), end, n);
        // The whole text must be a number that fits: "12" gives 12, while "12a" stops short of the
        // end, " 12" does not parse and "3000000000" is out of range, so these throw.
        if (error == std::errc() && ptr == end && !s->empty()) return n;
    }
    throw conversionError(*this, "Integer");
}

std::string Variant::toText() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* n = std::get_if<std::int32_t>(&value_)) return std::to_string(*n);
    if (isEmpty()) return "";
    throw conversionError(*this, "String");
}

// An empty value throws here, though it converts to 0 and to "" above.
ObjectRef Variant::object() const {
    if (const auto* o = std::get_if<ObjectRef>(&value_)) return *o;
    throw conversionError(*this, "Dispatch");
}

std::string unknownMemberText(const std::string& member) {
    return fill(tr("Method '%1' not supported by automation object"), member);
}

}  // namespace toravell
