#pragma once
// What the clocks of an IANA time zone read, from a time-zone database: local clock time
// to UTC (with the gaps and repeats of clock changes) and the zone's standard offset
// without daylight saving. The database is searched once per zone and year; later
// look-ups in that year read the cached offsets. One object per thread.
// A zone is known by the name of its zone, whatever link it was asked by.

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
    // cannot be read; then `error` says why). Links lead to their zone.
    int Zone(std::string_view name, std::string* error = nullptr);
    // The zone's own name ("Asia/Ho_Chi_Minh" for a zone asked for as "Asia/Saigon").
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
    // The period of the zone's clocks holding the UTC moment.
    ZonePeriod At(int zone, Seconds utc) const {
        return database_->PeriodAt(zones_.at(static_cast<std::size_t>(zone)), utc);
    }

    // The zone's offset at that moment with any daylight saving taken out: the standard
    // offset of the zone line in force then. Without zone lines, a guess: the offset of the
    // nearest period around it in which no daylight saving was in force; `guessed` says so.
    struct Standard {
        int offset = 0;
        bool guessed = false;
    };
    Standard StandardAt(int zone, Seconds utc);
    int StandardOffset(int zone, Seconds utc) { return StandardAt(zone, utc).offset; }
    // Why there are no zone lines, for the warning that the standard offset was guessed.
    std::string NoZoneLinesWhy() const { return database_->NoZoneLinesWhy(); }

    struct Span {
        Seconds begin, end;  // UTC, end excluded
        int offset;
        int standard;
        bool daylight;
        bool guessed;  // `standard` is a guess: no zone lines

        bool operator==(const Span&) const = default;
    };
    // The periods of the zone from `from` to `to` (UTC), each with its standard offset.
    std::vector<Span> Search(int zone, Seconds from, Seconds to) const;

private:
    const std::vector<Span>& Spans(int zone, Seconds around);
    int StandardAround(int zone, const ZonePeriod& period) const;
    Standard StandardOf(int zone, const ZonePeriod& period, Seconds utc) const;

    std::unique_ptr<ZoneDatabase> database_;
    std::vector<int> zones_;  // the database's number of each zone
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<std::uint64_t, std::vector<Span>> spans_;  // by zone and year
};

}  // namespace orvan
