#include "package_files/byte_source.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

namespace toravell {

bool MemorySource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) {
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
}

std::unique_ptr<FileSource> FileSource::open(const std::string& path) {
    // Through a path made from UTF-8, so Windows opens the name as spelled,
    // whatever the system's code page.
    const std::filesystem::path name(
        std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
    // A folder or a pipe is no package, and its size says nothing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) return nullptr;
    std::unique_ptr<FileSource> source(new FileSource);
    // Unbuffered: the reader asks for exactly the ranges it needs, and a
    // stream's buffer would read past them on every seek (of a big map, many
    // times the header).
    source->file_.rdbuf()->pubsetbuf(nullptr, 0);
    source->file_.open(name, std::ios::binary);
    if (!source->file_) return nullptr;
    source->file_.seekg(0, std::ios::end);
    const std::streamoff end = source->file_.tellg();
    if (!source->file_ || end < 0) return nullptr;
    source->size_ = static_cast<std::uint64_t>(end);
    return source;
}

bool FileSource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) {
    // Held to the size taken at opening: a file that grows meanwhile is still
    // read no further than that.
    if (offset > size_ || into.size() > size_ - offset) return false;
    if (into.empty()) return true;
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::streamoff>::max())) return false;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    return file_.gcount() == static_cast<std::streamsize>(into.size());
}

}  // namespace toravell
