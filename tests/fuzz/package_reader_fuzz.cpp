// Packages with any bytes, stored or compressed: the reader reads them or gives
// a reason, never asking for a byte past the end nor, of a stored package, past
// its header; what it finds agrees with its own tables. The same bytes then
// stand for every package a walk looks up, so the walk meets cycles and ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "package_files/package_needs.h"
#include "package_files/package_reader.h"

using namespace toravell;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

class WatchedSource : public ByteSource {
public:
    WatchedSource(const std::uint8_t* data, std::size_t size) : memory_({data, size}) {}
    std::uint64_t size() const override { return memory_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        check(offset <= memory_.size() && into.size() <= memory_.size() - offset);
        farthest = std::max<std::uint64_t>(farthest, offset + into.size());
        return memory_.readAt(offset, into);
    }
    std::uint64_t farthest = 0;

private:
    MemorySource memory_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WatchedSource source(data, size);
    const PackageContents c = readPackage(source);
    if (!c.ok) {
        check(!c.reason.empty());
        return 0;
    }
    check(c.reason.empty());
    check(c.summary.fileVersion >= kOldestPackageVersion && c.summary.fileVersion <= kNewestPackageVersion);
    check(c.names.size() == static_cast<std::size_t>(c.summary.nameCount));
    check(c.imports.size() == static_cast<std::size_t>(c.summary.importCount));
    if (c.summary.chunks.empty()) check(source.farthest <= static_cast<std::uint64_t>(c.summary.headerSize));
    for (std::size_t i = 0; i < c.needs.size(); ++i) {
        const std::string& need = c.needs[i];
        check(std::any_of(c.imports.begin(), c.imports.end(), [&](const PackageImport& im) {
            return im.outer == 0 && im.objectName == need && samePackageName(im.className, "Package");
        }));
        for (std::size_t j = 0; j < i; ++j) check(!samePackageName(c.needs[j], need));
    }

    // Half the names are found (as these same bytes), half are not.
    const auto walk = followNeeds("Map", c.needs, [&](const std::string& name) -> std::optional<FoundPackage> {
        if (name.size() % 2) return std::nullopt;
        return FoundPackage{std::make_unique<MemorySource>(std::span<const std::uint8_t>(data, size)), name};
    });
    for (std::size_t i = 0; i < walk.size(); ++i) {
        check(!samePackageName(walk[i].name, "Map"));
        for (std::size_t j = 0; j < i; ++j) check(!samePackageName(walk[j].name, walk[i].name));
        check((walk[i].state == NeededPackage::State::Missing) == (walk[i].name.size() % 2 == 1));
    }
    return 0;
}
