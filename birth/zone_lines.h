#pragma once
// The zone lines and links of the time-zone database's compact source (tzdata.zi beside the
// TZif files): each zone's standard offset (STDOFF) per line up to its UNTIL, which the
// compiled files do not keep (they flag daylight saving, not its amount), and the names
// that are links to another zone. The file is outside input: size, line length, field
// counts and numbers are checked, and a file that breaks them is refused with a reason.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "birth/zone_database.h"

namespace orvan {

// Which clock a line's UNTIL is read on: the wall clock (the default), standard time ('s')
// or universal time ('u', 'g', 'z').
enum class UntilClock { Wall, Standard, Universal };

struct ZoneLine {
    int standardOffset = 0;      // seconds east of UTC
    Seconds until = kTimeEnds;   // on `untilClock`, as seconds from 1970; kTimeEnds on the last line
    UntilClock untilClock = UntilClock::Wall;

    bool operator==(const ZoneLine&) const = default;
};

struct ZoneLines {
    std::unordered_map<std::string, std::vector<ZoneLine>> zones;  // in file order, the last without UNTIL
    std::unordered_map<std::string, std::string> links;            // link name -> the name it points to

    // The zone a name stands for: links followed (a link to a link too), or the name itself.
    std::string ZoneOf(const std::string& name) const;
};

// The zone lines and links of tzdata.zi text, or nothing with the reason ("line N: ...").
std::optional<ZoneLines> ParseZoneLines(std::string_view text, std::string& error);

// The largest tzdata.zi read; the file of 2025 is about 110 KiB.
inline constexpr std::size_t kMaxZoneLinesBytes = 4 << 20;

}  // namespace orvan
