// Catalogues with any bytes: the reader refuses them or reads them without a
// read outside the bytes, and every text it finds lies inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "translation/mo_catalogue.h"

using namespace toravell;

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkInside(std::string_view found, std::string_view bytes) {
    check(found.data() >= bytes.data() && found.data() + found.size() <= bytes.data() + bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto catalogue = MoCatalogue::read(bytes);
    if (!catalogue) return 0;
    check(catalogue->pluralForms().count() >= 1 && catalogue->pluralForms().count() <= 255);
    // The input's own NUL-separated pieces as keys: the ones the tables point
    // at are found, and take the paths a real lookup takes.
    std::size_t start = 0;
    for (int k = 0; k < 64 && start < size; ++k) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = size;
        const std::string_view key = bytes.substr(start, end - start);
        if (const auto found = catalogue->find(key)) checkInside(*found, bytes);
        for (const std::uint64_t n : std::initializer_list<std::uint64_t>{0, 1, 2, 5, 22, 111, kLargest})
            if (const auto found = catalogue->findPlural(key, n)) checkInside(*found, bytes);
        start = end + 1;
    }
    return 0;
}
