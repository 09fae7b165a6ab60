// A small LZO1X compressor of the tests' own, so packages with LZO chunks can be
// written on every build: greedy matches found through a hash of three bytes,
// as three kinds of match (near, within 16 kB, up to 48 kB back), with literal
// runs short and long. Output any LZO1X decompressor reads; not tuned for size.
#pragma once

#include <string>
#include <string_view>

namespace toravell::testkit {

std::string compressLzo1x(std::string_view data);

}  // namespace toravell::testkit
