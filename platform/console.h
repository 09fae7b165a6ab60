// The program's standard output and error. A Windows GUI program has none of
// its own: it writes where its output was redirected, or to the console of the
// program that started it when there is one, and nowhere otherwise (a scheduled
// task: its exit code tells). Text is bytes in the system's code page.
#pragma once

#include <functional>
#include <string_view>

namespace toravell {

enum class Stream { Out, Err };

// Writes the text whole; failures are silent, as nothing else could be told.
void writeText(Stream stream, std::string_view text);

// Where a command's output goes: writeText, or a test's recorder.
using Output = std::function<void(Stream stream, std::string_view text)>;

// How the system's text files end a line.
extern const char* const kLineEnd;

}  // namespace toravell
