#pragma once
// The TZif files of the time-zone database (RFC 8536), read without the system's library:
// the 64-bit data of a version 2 or later file and its footer TZ string, which carries the
// rule on past the last transition the file lists. Every read is checked against the size
// of the file; a file that is short, inconsistent or out of range is refused with a reason.
// The periods come out as date/tz makes them, so a TZif zone and a date/tz zone agree.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "birth/zone_database.h"

namespace orvan {

// The footer's rule runs on to this year; the calendar tables end before it.
inline constexpr int kTzifRuleUntilYear = 3000;

// One zone: the transition times (ascending, the first at kFarPast) and the period each
// begins, consecutive periods differing.
struct TzifZone {
    std::vector<Seconds> starts;
    std::vector<ZonePeriod> periods;  // periods[i] begins at starts[i]

    ZonePeriod PeriodAt(Seconds utc) const;
};

// The zone in `bytes`, or nothing with the reason in `error`.
std::optional<TzifZone> ParseTzif(std::span<const std::uint8_t> bytes, std::string& error);

// A zone name that names a file below a zoneinfo directory: parts of letters, digits, '_',
// '-' and '+', joined by '/', none "." or "..", and not one of the tree's entries that are
// no zone (posix/..., right/..., posixrules, localtime, Factory).
bool IsZoneName(std::string_view name);

// TZif files under `dir` (dir/Asia/Ho_Chi_Minh), read on first use.
std::unique_ptr<ZoneDatabase> TzifDatabase(std::filesystem::path dir);

}  // namespace orvan
