// The summary's layout by file version, as the engine writes it: the depends
// offset from 415, three import/export GUID fields from 623 and then the
// thumbnail table offset from 584, the generations' net object count from
// 322, compression from 334. What follows the chunk table (the package
// source, the packages to cook, texture allocations) is not needed and not read.
// One file past the usual length: the reader is one class whose parts (the
// summary, the view of the uncompressed file over stored bytes and chunks, the
// memory allowance) share its state, and apart each would need the others' insides.
#include "package_files/package_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "package_files/lzo1x.h"
#include "package_files/zlib_block.h"

namespace toravell {
namespace {

// A name longer than the engine's longest (1024 characters) is no name.
constexpr std::int32_t kLongestString = 1024;
// placeTable divides the room left in the header by this, so a count too large for the header is
// refused before memory is set aside for it.
constexpr std::size_t kNameEntryLeast = 4 + 8;    // an empty string and the flags
// Three names of eight bytes each (index and instance number) and the four-byte outer: 3 * 8 + 4 =
// 28.
constexpr std::size_t kImportEntrySize = 28;
// Four 32-bit fields: tag, block size, packed total, unpacked total.
constexpr std::size_t kChunkHeaderSize = 16;
constexpr std::size_t kWindow = 64 * 1024;        // bytes read from the file at a time

std::string number(std::int64_t n) { return std::to_string(n); }

// Reads one package, once: the allowance, the cursor and the loaded chunks are not reset between
// reads. The field readers take bytes at cursor_ through fetch, which presents the file as if
// uncompressed and turns to stored bytes or to a decompressed chunk as the offset demands.
// readSummary has to come first, since it sets the limits and the chunk table that fetch goes by.
// A step that fails leaves its reason in error_ and returns false, and its callers return at once.
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source), fileSize_(source.size()) {}

    PackageContents read() {
        PackageContents contents;
        // The order matters: imports are spelled out from the name table, and both tables are
        // placed by offsets and counts in the summary. The first failure stops the rest.
        if (readSummary(contents.summary) && readNames(contents.summary, contents.names) &&
            readImports(contents.summary, contents.names, contents.imports)) {
            contents.needs = needsOf(contents.imports);
            contents.ok = true;
        } else {
            // Drops whatever was filled in before the failure, so a caller sees either a whole
            // result or just a reason. The reason survives because it is kept in the reader, not
            // in contents.
            contents = PackageContents{};
            contents.reason = error_;
        }
        return contents;
    }

private:
    // Returns false so that a caller can record the reason and give up in a single return
    // statement.
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // Called before the memory is allocated, so that a size stated by the file is refused rather
    // than attempted. Comparing before subtracting keeps the unsigned left_ from wrapping round.
    bool take(std::size_t bytes) {
        if (bytes > left_) return fail("reading the package would take more than its 64 MB allowance of memory");
        left_ -= bytes;
        return true;
    }
    void giveBack(std::size_t bytes) { left_ += bytes; }

    // --- The uncompressed file, as far as the header goes.

    // `count` bytes at `offset` of the uncompressed file.
    bool fetch(std::uint64_t offset, std::size_t count, std::uint8_t* into) {
        // The second test subtracts instead of adding, so a large count cannot wrap past the
        // limit; the first test keeps that subtraction from going below zero.
        if (offset > limit_ || count > limit_ - offset) {
            // Tells a file that is cut short from a summary that outgrows the header size it
            // states.
            if (readingSummary_ && offset + count > fileSize_) return fail("the file ends inside its summary");
            return fail(what_ + " runs past the end of the header (" + number(limit_) + " bytes)");
        }
        while (count > 0) {
            // One request may begin in the stored part and end in a chunk, or span several chunks,
            // so each pass copies what one place holds and moves on.
            if (offset < storedEnd_) {
                const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, storedEnd_ - offset));
                if (!fetchStored(offset, piece, into)) return false;
                offset += piece;
                into += piece;
                count -= piece;
                continue;
            }
            // Not reached while the summary is being read: there limit_ equals storedEnd_, so the
            // chunk table is not consulted before it exists.
            const std::optional<std::size_t> index = chunkAt(offset);
            if (!index) return fail(what_ + " lies where no chunk holds the file (byte " + number(offset) + ")");
            if (!loadChunk(*index)) return false;
            const PackageChunk& chunk = summary_->chunks[*index];
            const std::vector<std::uint8_t>& bytes = *chunkBytes_[*index];
            const std::uint64_t from = offset - static_cast<std::uint64_t>(chunk.uncompressedOffset);
            // With a chunk of 500 bytes at 1000, a request for 100 bytes at 1450 takes 50 here and
            // looks for the other 50 in a chunk covering 1500. chunkAt has placed the offset
            // inside the chunk, so the piece is at least one byte and the loop advances.
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() - from));
            std::memcpy(into, bytes.data() + from, piece);
            offset += piece;
            into += piece;
            count -= piece;
        }
        return true;
    }

    // Bytes stored as they are, read a window at a time, never past storedEnd_.
    bool fetchStored(std::uint64_t offset, std::size_t count, std::uint8_t* into) {
        // The caller has already cut the request at storedEnd_. The window is replaced unless it
        // covers the whole request; a partial overlap is read again.
        if (offset < windowStart_ || offset + count > windowStart_ + window_.size()) {
            // No read ahead in the summary: past it may lie compressed bytes
            // that the tables do not need.
            const std::size_t ahead = readingSummary_ ? count : std::max(count, kWindow);
            // Cannot come out below count, which the caller keeps within storedEnd_ - offset, so
            // the copy below stays inside the window.
            const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(ahead, storedEnd_ - offset));
            window_.resize(length);
            windowStart_ = offset;
            if (!source_.readAt(offset, window_)) {
                // An empty window covers no request, so the bytes of a failed read cannot later
                // pass for loaded ones.
                window_.clear();
                return fail("the file could not be read");
            }
        }
        std::memcpy(into, window_.data() + (offset - windowStart_), count);
        return true;
    }

    // Gives the first chunk in table order that covers the offset. Entries with a negative offset
    // or no size are passed over, so loadChunk is reached only with a positive uncompressed size.
    // The sums are in 64 bits, where two 32-bit values cannot overflow.
    std::optional<std::size_t> chunkAt(std::uint64_t offset) const {
        const std::vector<PackageChunk>& chunks = summary_->chunks;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const std::int64_t from = chunks[i].uncompressedOffset;
            const std::int64_t size = chunks[i].uncompressedSize;
            if (from >= 0 && size > 0 && static_cast<std::int64_t>(offset) >= from &&
                static_cast<std::int64_t>(offset) < from + size)
                return i;
        }
        return std::nullopt;
    }

    // Decompresses a chunk once: its header, the sizes of its blocks, the blocks.
    bool loadChunk(std::size_t index) {
        // The tables are read in small fields, so the same chunk is asked for many times; it is
        // kept once decompressed.
        if (chunkBytes_[index]) return true;
        const PackageChunk& chunk = summary_->chunks[index];
        const std::string name = "chunk " + number(index);
        // A size of at least the chunk header is required here so that the subtraction end - start
        // - kChunkHeaderSize further down cannot wrap.
        if (chunk.compressedOffset < 0 || chunk.compressedSize < static_cast<std::int32_t>(kChunkHeaderSize) ||
            static_cast<std::uint64_t>(chunk.compressedOffset) + static_cast<std::uint64_t>(chunk.compressedSize) > fileSize_)
            return fail(name + " (" + number(chunk.compressedSize) + " bytes at " + number(chunk.compressedOffset) +
                        ") does not lie inside the file (" + number(fileSize_) + " bytes)");
        const std::uint64_t start = static_cast<std::uint64_t>(chunk.compressedOffset);
        const std::uint64_t end = start + static_cast<std::uint64_t>(chunk.compressedSize);

        std::uint8_t head[kChunkHeaderSize];
        if (!source_.readAt(start, head)) return fail("the file could not be read");
        const std::uint32_t tag = le32(head);
        const std::int64_t blockSize = signed32(le32(head + 4));
        const std::int64_t packedTotal = signed32(le32(head + 8));
        const std::int64_t unpackedTotal = signed32(le32(head + 12));
        if (tag != kPackageTag) return fail(name + " does not start with the chunk tag");
        // fetch works out positions from the table's size and copies from the decompressed bytes,
        // so the two must agree.
        if (unpackedTotal != chunk.uncompressedSize)
            return fail(name + " holds " + number(unpackedTotal) + " bytes by its header, " +
                        number(chunk.uncompressedSize) + " by the chunk table");
        // Also guards the division that follows against zero.
        if (blockSize <= 0) return fail(name + " states a block size of " + number(blockSize));
        const std::uint64_t block = static_cast<std::uint64_t>(blockSize);
        // Rounds up, as the last block may be short: 300000 bytes in blocks of 131072 give (300000
        // + 131071) / 131072 = 3 blocks.
        const std::uint64_t blocks = (static_cast<std::uint64_t>(unpackedTotal) + block - 1) / block;
        // Each block has an eight-byte entry, packed size then unpacked size. Checking the room
        // first bounds the list by the chunk's real extent, not by what its header claims.
        if (blocks > (end - start - kChunkHeaderSize) / 8)
            return fail(name + " states more blocks (" + number(static_cast<std::int64_t>(blocks)) + ") than it has room for");

        if (!take(static_cast<std::size_t>(blocks) * 8)) return false;
        std::vector<std::uint8_t> sizes(static_cast<std::size_t>(blocks) * 8);
        if (!source_.readAt(start + kChunkHeaderSize, sizes)) return fail("the file could not be read");
        std::int64_t packedSum = 0;
        std::int64_t unpackedSum = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::int64_t packed = signed32(le32(&sizes[b * 8]));
            const std::int64_t unpacked = signed32(le32(&sizes[b * 8 + 4]));
            // Ruling out negative sizes here lets the loop below read the same fields as unsigned.
            if (packed < 0 || unpacked < 0 || unpacked > blockSize)
                return fail(name + " states impossible sizes for its block " + number(static_cast<std::int64_t>(b)));
            packedSum += packed;
            unpackedSum += unpacked;
        }
        // The unpacked sum is what keeps the writes below in bounds: the output buffer has exactly
        // unpackedTotal bytes and the blocks are laid one after another in it.
        if (unpackedSum != unpackedTotal || packedSum != packedTotal)
            return fail(name + "'s blocks do not add up to the sizes its header states");
        std::uint64_t at = start + kChunkHeaderSize + sizes.size();
        // Cannot wrap: the check on the number of blocks has already shown that the size list ends
        // at or before `end`.
        if (static_cast<std::uint64_t>(packedSum) > end - at)
            return fail(name + "'s blocks run past the chunk's stated size");

        // Not given back, since the decompressed chunk stays in memory as long as the reader does.
        if (!take(static_cast<std::size_t>(unpackedTotal))) return false;
        auto bytes = std::make_unique<std::vector<std::uint8_t>>(static_cast<std::size_t>(unpackedTotal));
        std::vector<std::uint8_t> packedBytes;
        std::size_t into = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::size_t packed = le32(&sizes[b * 8]);
            const std::size_t unpacked = le32(&sizes[b * 8 + 4]);
            if (!take(packed)) return false;
            packedBytes.resize(packed);
            const bool readOk = source_.readAt(at, packedBytes);
            giveBack(packed);
            if (!readOk) return fail("the file could not be read");
            const std::span<std::uint8_t> out(bytes->data() + into, unpacked);
            // readSummary lets through only zlib and LZO once there are chunks, so whatever is not
            // zlib here is LZO.
            const BlockResult result = summary_->compressionFlags == kPackageCompressionZlib
                                           ? inflateZlibBlock(packedBytes, out)
                                           : decompressLzo1x(packedBytes, out);
            if (!result.ok || result.size != unpacked)
                return fail(name + ", block " + number(static_cast<std::int64_t>(b)) + ": " +
                            (result.ok ? "the LZO block decodes to fewer bytes than it states" : result.reason));
            at += packed;
            into += unpacked;
        }
        giveBack(sizes.size());
        // Stored only when all blocks have decoded, so a filled slot means a complete chunk.
        chunkBytes_[index] = std::move(bytes);
        return true;
    }

    // Puts the value together byte by byte, so the result depends neither on the machine's byte
    // order nor on the alignment of p.
    static std::uint32_t le32(const std::uint8_t* p) {
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    }
    // Keeps the bit pattern: 0xFFFFFFFF becomes -1.
    static std::int32_t signed32(std::uint32_t u) { return static_cast<std::int32_t>(u); }

    // --- Fields, read from the cursor on.

    bool u32(std::uint32_t& value) {
        std::uint8_t b[4];
        if (!fetch(cursor_, 4, b)) return false;
        cursor_ += 4;
        value = le32(b);
        return true;
    }
    bool i32(std::int32_t& value) {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        value = signed32(u);
        return true;
    }
    // Reads the bytes instead of just moving the cursor, so skipped fields meet the same bounds
    // checks as the others.
    bool skip(std::size_t count) {
        std::uint8_t b[16];
        while (count > 0) {
            const std::size_t piece = std::min(count, sizeof b);
            if (!fetch(cursor_, piece, b)) return false;
            cursor_ += piece;
            count -= piece;
        }
        return true;
    }

    // A length, then that many bytes ending in NUL; a negative length counts
    // UTF-16 units, kept as UTF-8. The text ends at its first NUL, as the
    // engine reads it.
    bool string(std::string& text) {
        std::int32_t length = 0;
        if (!i32(length)) return false;
        // Checked before the length is negated or used as a size, which rules out the most
        // negative value, whose negation would overflow.
        if (length < -kLongestString || length > kLongestString)
            return fail(what_ + " holds a string of " + number(length < 0 ? -std::int64_t{length} : length) +
                        " characters, longer than any name");
        text.clear();
        if (length >= 0) {
            text.resize(static_cast<std::size_t>(length));
            if (!fetch(cursor_, text.size(), reinterpret_cast<std::uint8_t*>(text.data()))) return false;
            cursor_ += text.size();
            // c_str() is NUL-terminated even when the file's bytes hold no NUL, so strlen stops at
            // the stated length at the latest.
            text.resize(std::strlen(text.c_str()));
            return true;
        }
        std::vector<std::uint8_t> units(static_cast<std::size_t>(-length) * 2);
        if (!fetch(cursor_, units.size(), units.data())) return false;
        cursor_ += units.size();
        text = utf8FromUtf16(units);
        return true;
    }

    // Unpaired surrogates become U+FFFD: the name stays readable as UTF-8.
    static std::string utf8FromUtf16(const std::vector<std::uint8_t>& units) {
        std::string text;
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            // Units are little-endian: the bytes 41 00 give U+0041.
            std::uint32_t c = units[i] | (units[i + 1] << 8);
            if (c == 0) break;
            // Looks at the next unit only if both of its bytes are there. A high surrogate without
            // its low one falls through to the replacement below, and the unit after it is decoded
            // on its own.
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < units.size()) {
                const std::uint32_t low = units[i + 2] | (units[i + 3] << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as
                    // F0 9F 98 80.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return text;
    }

    // --- The summary.

    bool readSummary(PackageSummary& s) {
        // fetch and loadChunk go on using this pointer while the names and imports are read, so
        // the summary must stay in place until read() is done.
        summary_ = &s;
        what_ = "the summary";
        readingSummary_ = true;
        // The summary is stored as it is, compressed package or not; until
        // the header size is known, only its first fields may be read.
        limit_ = storedEnd_ = std::min<std::uint64_t>(fileSize_, 12);
        if (fileSize_ < 12) return fail(fileSize_ < 4 ? "the file is too short to be a package" : "the file ends inside its summary");
        std::uint32_t tag = 0, version = 0;
        if (!u32(tag) || !u32(version) || !i32(s.headerSize)) return false;
        // The package tag with its four bytes reversed, so a big-endian package gets a reason of
        // its own.
        if (tag == 0xC1832A9E) return fail("the package is stored big-endian, for a console");
        if (tag != kPackageTag) return fail("the file is not a package: it does not start with the package tag");
        // 0x00010200 gives file version 512 and licensee version 1.
        s.fileVersion = static_cast<int>(version & 0xFFFF);
        s.licenseeVersion = static_cast<int>(version >> 16);
        if (s.fileVersion < kOldestPackageVersion || s.fileVersion > kNewestPackageVersion)
            return fail("the package's file version " + number(s.fileVersion) + " is not one this reader knows (" +
                        number(kOldestPackageVersion) + " to " + number(kNewestPackageVersion) + ")");
        if (s.headerSize <= 0) return fail("the package states a header size of " + number(s.headerSize));
        // Widens the first 12 bytes to the stated header, or to the file's end if that comes
        // first. If the header states fewer than 12 bytes, the cursor is already past the limit
        // and the next field fails.
        limit_ = storedEnd_ = std::min<std::uint64_t>(fileSize_, static_cast<std::uint64_t>(s.headerSize));

        if (!string(s.folderName) || !u32(s.flags) || !i32(s.nameCount) || !i32(s.nameOffset) ||
            !i32(s.exportCount) || !i32(s.exportOffset) || !i32(s.importCount) || !i32(s.importOffset) ||
            !i32(s.dependsOffset))
            return false;
        // These fields have no marker in the file. Reading them for an older version, or leaving
        // them out for a newer one, would shift everything after them.
        if (s.fileVersion >= 623 && (!i32(s.importExportGuidsOffset) || !i32(s.importGuidsCount) || !i32(s.exportGuidsCount)))
            return false;
        if (s.fileVersion >= 584 && !i32(s.thumbnailTableOffset)) return false;
        if (!fetch(cursor_, s.guid.size(), s.guid.data())) return false;
        cursor_ += s.guid.size();

        std::int32_t count = 0;
        std::vector<std::uint8_t> table;
        // `count` and `table` are used again for the chunks, so the entries have to be copied out
        // before the next readTable call.
        if (!i32(count) || !readTable(count, 12, "generations", table)) return false;
        s.generations.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < s.generations.size(); ++i) {
            const std::uint8_t* g = &table[i * 12];
            s.generations[i] = {signed32(le32(g)), signed32(le32(g + 4)), signed32(le32(g + 8))};
        }
        if (!i32(s.engineVersion) || !i32(s.cookerVersion) || !u32(s.compressionFlags) || !i32(count) ||
            !readTable(count, 16, "chunks", table))
            return false;
        s.chunks.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < s.chunks.size(); ++i) {
            const std::uint8_t* c = &table[i * 16];
            s.chunks[i] = {signed32(le32(c)), signed32(le32(c + 4)), signed32(le32(c + 8)), signed32(le32(c + 12))};
        }
        // From here on fetchStored may read ahead, and a read past the limit is reported against
        // the header.
        readingSummary_ = false;

        // For a compressed package the header may reach past the file's own size, because offsets
        // now count uncompressed bytes; hence no minimum with fileSize_.
        limit_ = static_cast<std::uint64_t>(s.headerSize);
        if (s.chunks.empty()) {
            // Stored as it is: the whole header must be in the file.
            if (limit_ > fileSize_)
                return fail("the header (" + number(s.headerSize) + " bytes) runs past the end of the file (" +
                            number(fileSize_) + " bytes): the file is cut short");
            storedEnd_ = limit_;
            return true;
        }
        // Compressed (the engine goes by the chunk table): what lies before
        // the first chunk is stored as it is, the rest only in the chunks.
        if (s.compressionFlags != kPackageCompressionZlib && s.compressionFlags != kPackageCompressionLzo)
            return fail("the package is compressed with method " + number(s.compressionFlags) +
                        ", not one this reader knows (zlib 1, LZO 2)");
        // The chunks need not be in order, so the lowest offset is searched for. If it is 1000,
        // bytes 0 to 999 come straight from the file and the rest from chunks.
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        for (const PackageChunk& c : s.chunks) first = std::min<std::int64_t>(first, c.uncompressedOffset);
        // A negative offset is raised to 0 before the conversion to unsigned, which would
        // otherwise turn it into a huge bound.
        storedEnd_ = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(first, 0)), fileSize_);
        // One pointer for each chunk; the chunks themselves are charged when they are loaded, so
        // those that hold no table cost nothing more.
        if (!take(s.chunks.size() * sizeof(void*))) return false;
        chunkBytes_.resize(s.chunks.size());
        return true;
    }

    // A table of the summary, `count` entries of `size` bytes, read in one go
    // once it is known to fit in the header and the memory allowance.
    bool readTable(std::int32_t count, std::size_t size, const std::string& what, std::vector<std::uint8_t>& table) {
        if (count < 0) return fail("the package states a negative number of " + what + " (" + number(count) + ")");
        // Dividing the room by the entry size avoids a product that could overflow. With 100 bytes
        // left and entries of 16, at most 6 are accepted.
        if (cursor_ > limit_ || static_cast<std::uint64_t>(count) > (limit_ - cursor_) / size)
            return fail("the package states more " + what + " (" + number(count) + ") than its header can hold");
        const std::size_t bytes = static_cast<std::size_t>(count) * size;
        if (!take(2 * bytes)) return false;  // the bytes, and the entries made of them
        table.resize(bytes);
        if (!fetch(cursor_, bytes, table.data())) return false;
        cursor_ += bytes;
        return true;
    }

    // A table's count and offset, checked against the header before reading.
    bool placeTable(std::int32_t count, std::int32_t offset, std::size_t least, const std::string& what) {
        what_ = "the " + what + " table";
        if (count < 0) return fail("the " + what + " count (" + number(count) + ") is negative");
        // An empty table's offset is not looked at and the cursor stays where it was; the callers
        // then have no entries to read.
        if (count == 0) return true;
        if (offset < 0 || static_cast<std::uint64_t>(offset) >= limit_)
            return fail(what_ + " (at " + number(offset) + ") lies outside the header (" + number(limit_) + " bytes)");
        // A lower bound on the entry size is enough to refuse absurd counts: 600 bytes left hold
        // at most 600 / 28 = 21 imports. Entries that turn out longer are still stopped by fetch.
        if (static_cast<std::uint64_t>(count) > (limit_ - static_cast<std::uint64_t>(offset)) / least)
            return fail("the " + what + " count (" + number(count) + ") is more than the header can hold");
        cursor_ = static_cast<std::uint64_t>(offset);
        return true;
    }

    // Charges the string objects before they are created and each name's characters once its
    // length is known. Names are kept in file order because imports refer to them by position.
    bool readNames(const PackageSummary& s, std::vector<std::string>& names) {
        if (!placeTable(s.nameCount, s.nameOffset, kNameEntryLeast, "name")) return false;
        if (!take(static_cast<std::size_t>(s.nameCount) * sizeof(std::string))) return false;
        names.resize(static_cast<std::size_t>(s.nameCount));
        for (std::string& name : names) {
            if (!string(name) || !skip(8) || !take(name.size())) return false;  // the name's flags
        }
        return true;
    }

    bool readImports(const PackageSummary& s, const std::vector<std::string>& names, std::vector<PackageImport>& imports) {
        if (!placeTable(s.importCount, s.importOffset, kImportEntrySize, "import")) return false;
        if (!take(static_cast<std::size_t>(s.importCount) * sizeof(PackageImport))) return false;
        imports.resize(static_cast<std::size_t>(s.importCount));
        for (std::size_t i = 0; i < imports.size(); ++i) {
            PackageImport& import = imports[i];
            if (!name(names, i, import.classPackage) || !name(names, i, import.className) || !i32(import.outer) ||
                !name(names, i, import.objectName))
                return false;
            // The text is charged again here because each import holds its own copies: a long name
            // used by many imports counts once for each use.
            if (!take(import.classPackage.size() + import.className.size() + import.objectName.size())) return false;
        }
        return true;
    }

    // A name index and instance number, spelled out as the engine does.
    bool name(const std::vector<std::string>& names, std::size_t import, std::string& text) {
        std::int32_t index = 0, instance = 0;
        if (!i32(index) || !i32(instance)) return false;
        // The negative test comes first because the conversion to an unsigned size would make -1 a
        // very large index.
        if (index < 0 || static_cast<std::size_t>(index) >= names.size())
            return fail("import " + number(static_cast<std::int64_t>(import)) + " names entry " + number(index) +
                        ", outside the name table (" + number(static_cast<std::int64_t>(names.size())) + " names)");
        if (instance < 0)
            return fail("import " + number(static_cast<std::int64_t>(import)) + " has a negative instance number (" +
                        number(instance) + ")");
        text = names[static_cast<std::size_t>(index)];
        // 0 means no suffix, so the stored number is one above the one shown: 1 gives "_0" and 3
        // gives "_2".
        if (instance > 0) text += "_" + number(instance - 1);
        return true;
    }

    // Keeps the spelling of the first import that names a package. Packages nested in another
    // (outer not 0) are left out, as they are not top-level, and so are empty names.
    static std::vector<std::string> needsOf(const std::vector<PackageImport>& imports) {
        std::vector<std::string> needs;
        for (const PackageImport& i : imports) {
            if (i.outer != 0 || !samePackageName(i.className, "Package") || i.objectName.empty()) continue;
            const bool known = std::any_of(needs.begin(), needs.end(),
                                           [&](const std::string& n) { return samePackageName(n, i.objectName); });
            if (!known) needs.push_back(i.objectName);
        }
        return needs;
    }

    // Held by reference, so the source must outlive the reader.
    ByteSource& source_;
    const std::uint64_t fileSize_;
    PackageSummary* summary_ = nullptr;
    // What may still be taken. Failed steps do not return their share, as a failure ends the
    // reading.
    std::size_t left_ = kPackageMemoryAllowance;
    std::string error_;
    // Set by readSummary and placeTable before they fetch, so that fetch and string can name the
    // part in their messages.
    std::string what_;            // the part being read, for the reason
    bool readingSummary_ = false;
    std::uint64_t cursor_ = 0;    // where the next field is, in the uncompressed file
    std::uint64_t limit_ = 0;     // no byte at or past this is read: the header's end
    std::uint64_t storedEnd_ = 0; // below this the file holds the bytes as they are
    // The stored bytes last read, beginning at windowStart_ in the file; empty before the first
    // read and after a failed one.
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    // One slot for each entry of the chunk table, null until loadChunk fills it.
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> chunkBytes_;
};

}  // namespace

// A new reader for each call gives each package a full allowance and no state from the one before.
PackageContents readPackage(ByteSource& source) { return Reader(source).read(); }

PackageContents readPackageFile(const std::string& path) {
    // Owned here so that the file stays open until readPackage has returned.
    const std::unique_ptr<FileSource> source = FileSource::open(path);
    if (!source) {
        PackageContents contents;
        contents.reason = "the file cannot be opened";
        return contents;
    }
    return readPackage(*source);
}

bool samePackageName(std::string_view a, std::string_view b) {
    // Folds A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters beyond
    // ASCII, must match exactly.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace toravell
