#pragma once
// Where orvan-cli finds its data files (date.dat, date-utc8.dat).

#include <filesystem>
#include <string_view>

namespace orvan::cast {

// `name` in the current directory, else beside the program (a build), else in the installed
// data directory (<prefix>/share/orvan beside <prefix>/bin); the bare name when none exists.
std::filesystem::path FindDataFile(std::string_view name);

}  // namespace orvan::cast
