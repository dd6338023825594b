#pragma once
// Where the orvan-cli commands find the calendar file, and what they say when a date
// lies outside it.

#include <filesystem>
#include <string_view>

namespace orvan::cli {

inline constexpr std::string_view kOutsideTable = "the date lies outside the calendar table; no lunar date found";

// date.dat in the current directory, else the copy beside the program (a build), else
// the installed data directory (<prefix>/share/orvan beside <prefix>/bin).
std::filesystem::path DefaultDataFile();

}  // namespace orvan::cli
