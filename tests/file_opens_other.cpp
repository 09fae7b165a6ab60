/*
 * Stands in where openings cannot be counted: count gives nullopt, never zero.
 */
#include "file_opens.h"

namespace toravell::testkit {

FileOpenCounter::FileOpenCounter(const std::string&) {}
FileOpenCounter::~FileOpenCounter() = default;
std::optional<int> FileOpenCounter::count() { return std::nullopt; }

}  // namespace toravell::testkit
