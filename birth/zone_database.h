#pragma once
// Where a ZoneClock learns the periods of a zone's clocks: the TZif files of the machine's
// time-zone database in the programs, those embedded in the web page there (see tzif.h);
// the tests hold them to a second reader of the same files. Beside the files, the
// database's compact source (tzdata.zi) gives each zone's standard offset and its links.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace orvan {

// Seconds from 1970-01-01 00:00, of UTC or of a local clock.
using Seconds = std::int64_t;

// Periods that reach beyond these (the first and the last of a zone) run from or to the
// end of time; no zone changes its clocks out there.
inline constexpr Seconds kFarPast = -94'728'240'000;   // the year -1000
inline constexpr Seconds kFarFuture = 95'617'584'000;  // the year 5000
inline constexpr Seconds kTimeBegins = std::numeric_limits<Seconds>::min();
inline constexpr Seconds kTimeEnds = std::numeric_limits<Seconds>::max();

// One stretch of time with one clock offset, as long as the database makes it: periods
// next to each other differ in offset, in daylight saving or in their abbreviation.
struct ZonePeriod {
    Seconds begin = kTimeBegins;  // UTC, end excluded
    Seconds end = kTimeEnds;
    int offset = 0;        // seconds east of UTC
    bool daylight = false;  // daylight saving in force (the database gives no amount)

    bool operator==(const ZonePeriod&) const = default;
};

class ZoneDatabase {
public:
    virtual ~ZoneDatabase() = default;
    // The zone's number for PeriodAt, or -1 with the reason in `error` ("unknown time zone
    // 'X'", or why the database cannot be read).
    virtual int Find(const std::string& name, std::string& error) = 0;
    virtual ZonePeriod PeriodAt(int zone, Seconds utc) const = 0;
    // The zone a name stands for, links followed ("Asia/Saigon" -> "Asia/Ho_Chi_Minh").
    virtual std::string ZoneOf(const std::string& name) { return name; }
    // The zone's standard offset at that moment, from its zone line; nothing where the
    // database has no zone lines; NoZoneLinesWhy says why.
    virtual std::optional<int> StandardOffsetAt(int /*zone*/, Seconds /*utc*/) const { return std::nullopt; }
    virtual std::string NoZoneLinesWhy() const { return "no zone lines"; }
};

// The database of this build: the TZif files of the machine's zoneinfo ($TZDIR, else
// /usr/share/zoneinfo) in the programs, the embedded ones in the web page.
std::unique_ptr<ZoneDatabase> MachineZoneDatabase();

}  // namespace orvan
