// Reading files whole, of one state, while others may hold them open. Bare
// names resolve against the current folder.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/lines.h"

namespace toravell {

// What others may do with a file while we hold it open.
enum class ShareMode { Read, ReadWrite };

// Opens the file for reading, letting others do what `others` says, and closes it
// at once.
bool canOpenForReading(const std::string& name, ShareMode others);

// Receives the file's content piece by piece, in order; returns false when no
// more is wanted.
using PieceHandler = std::function<bool(std::string_view piece)>;

// Reads a regular file from its first byte to its end (or until `consume` wants
// no more), letting others do what `others` says meanwhile. The read is of one
// state of the file: where the system cannot keep writers out, the file is read
// twice and taken only when both reads give the same bytes and its size and
// modification time held still (an empty file written moments ago is waited
// for); otherwise it is read again, after `restart`, a few times with short
// pauses. False when it cannot be opened or read, or never holds still.
bool readFile(const std::string& name, ShareMode others, const std::function<void()>& restart,
              const PieceHandler& consume);

// The lines of a text file, read as readFile reads, handed to `onLine` in order
// (see LineSplitter); `restart` runs before the lines are handed over again.
// `nulLine`, when given, receives the number of the line in which a NUL byte
// ended the text, or 0.
bool readLines(const std::string& name, ShareMode others, const std::function<void()>& restart,
               const LineHandler& onLine, std::size_t* nulLine = nullptr);

// The file's whole content, or nothing when readFile fails.
std::optional<std::string> readWholeFile(const std::string& name, ShareMode others);

}  // namespace toravell
