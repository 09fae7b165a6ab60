// Plural-Forms headers with any text: the parser refuses them or gives a rule
// of 1 to 255 forms whose evaluation ends, within the depth limit, for any count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "translation/plural_forms.h"

using namespace toravell;

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    const auto rule = PluralForms::parse(header);
    if (!rule) return 0;
    if (rule->count() < 1 || rule->count() > 255) std::abort();
    for (const std::uint64_t n : std::initializer_list<std::uint64_t>{0, 1, 2, 3, 5, 11, 12, 21, 100, 101, 1000000,
                                  kLargest})
        if (rule->evaluate(n) != rule->evaluate(n)) std::abort();
    return 0;
}
