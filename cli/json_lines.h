#pragma once
// Reading JSON Lines input one line at a time, with memory bounded whatever comes in.

#include <cstddef>
#include <streambuf>
#include <string>

namespace orvan::cli {

// Longer lines are refused (and skipped to their end) rather than held in memory.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

enum class LineRead { Line, TooLong, End };

// One line without its end ("\n" or "\r\n"); past kMaxLineBytes the rest is skipped.
LineRead ReadLine(std::streambuf& in, std::string& line);

}  // namespace orvan::cli
