#pragma once
// What the clocks of an IANA time zone read, from a time-zone database: local clock time
// to UTC (with the gaps and repeats of clock changes) and the zone's standard offset
// without daylight saving. The database is searched once per zone and year; later
// look-ups in that year read the cached offsets. One object per thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "birth/zone_database.h"

namespace orvan {

class ZoneClock {
public:
    ZoneClock() : ZoneClock(MachineZoneDatabase()) {}
    explicit ZoneClock(std::unique_ptr<ZoneDatabase> database) : database_(std::move(database)) {}

    // The zone's number for the calls below, or -1 when the database has no such zone (or
    // cannot be read; then `error` says why).
    int Zone(std::string_view name, std::string* error = nullptr);
    const std::string& ZoneName(int zone) const;

    enum class Reading { Once, Twice, Never };
    struct Local {
        Reading reading = Reading::Once;
        Seconds utc = 0;         // Twice: the first of the two
        int offset = 0;          // seconds east of UTC that the clock ran at
        bool daylight = false;   // daylight saving was in force
        int offsetBefore = 0;    // Never: the offsets on either side of the jump
        int offsetAfter = 0;
    };
    Local FromLocal(int zone, Seconds local);

    // The zone's offset at that moment with any daylight saving taken out: the offset of
    // the nearest period around it in which no daylight saving was in force.
    int StandardOffset(int zone, Seconds utc);

    struct Span {
        Seconds begin, end;  // UTC, end excluded
        int offset;
        int standard;
        bool daylight;

        bool operator==(const Span&) const = default;
    };
    // The periods of the zone from `from` to `to` (UTC), each with its standard offset.
    std::vector<Span> Search(int zone, Seconds from, Seconds to) const;

private:
    const std::vector<Span>& Spans(int zone, Seconds around);
    int StandardAround(int zone, const ZonePeriod& period) const;

    std::unique_ptr<ZoneDatabase> database_;
    std::vector<int> zones_;  // the database's number of each zone
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<std::uint64_t, std::vector<Span>> spans_;  // by zone and year
};

}  // namespace orvan
