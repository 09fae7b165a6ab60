// Where the package reader takes a package's bytes from: a file, or memory for
// the tests and fuzzers. A read is of a stated range that lies inside the
// source; the reader never asks for a byte past the end. Standard library only.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>

namespace toravell {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills `into` with the bytes from `offset` on; false when they cannot all be read.
    virtual bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// Bytes the caller keeps alive while the source is used.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// A file opened for reading; its size is taken when it is opened.
class FileSource : public ByteSource {
public:
    // Null when the file cannot be opened. `path` is UTF-8.
    static std::unique_ptr<FileSource> open(const std::string& path);
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) override;

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

}  // namespace toravell
