#pragma once
// Reading a calendar file (date.dat, date-utc8.dat) into a LunarTable that owns its bytes.

#include <filesystem>
#include <optional>
#include <string>

#include "calendar/lunar_table.h"

namespace orvan {

// The UTC+8 calendar beside date.dat (the UTC+7 one), for births the almanacs printed on it.
inline constexpr const char* kUtc8CalendarFileName = "date-utc8.dat";

// The table of the file, or nothing with a one-line reason ("cannot open ...", "not a
// regular file", "header and size disagree"). Only the part a 16-bit year count can
// describe is read.
std::optional<LunarTable> ReadLunarTableFile(const std::filesystem::path& file, std::string& reason);

}  // namespace orvan
