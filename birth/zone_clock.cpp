// Clock readings from the time-zone database (Howard Hinnant's date/tz over the system's
// zoneinfo). The periods of one zone's year are read once and kept.

#include "birth/zone_clock.h"

#include <date/tz.h>

#include <exception>

namespace orvan {
namespace {

constexpr Seconds kDay = 86400;
constexpr Seconds kYear = 365 * kDay;  // the cache's unit; any fixed length would do
// A local time lies within a day of its UTC: each cached year reaches two days past its ends.
constexpr Seconds kMargin = 2 * kDay;
// Periods with daylight saving next to each other (double summer time) are few.
constexpr int kStandardSearchSteps = 8;

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

date::sys_seconds Sys(Seconds s) { return date::sys_seconds{std::chrono::seconds{s}}; }
Seconds Count(date::sys_seconds t) { return t.time_since_epoch().count(); }

// From the system database save is only a flag (0 or 1 minute), never the amount.
bool Daylight(const date::sys_info& info) { return info.save != std::chrono::minutes{0}; }

int StandardAround(const date::time_zone& tz, const date::sys_info& info) {
    if (!Daylight(info)) return static_cast<int>(info.offset.count());
    date::sys_info before = info;
    for (int i = 0; i < kStandardSearchSteps; ++i) {
        before = tz.get_info(before.begin - std::chrono::seconds{1});
        if (!Daylight(before)) return static_cast<int>(before.offset.count());
    }
    date::sys_info after = info;
    for (int i = 0; i < kStandardSearchSteps; ++i) {
        after = tz.get_info(after.end);
        if (!Daylight(after)) return static_cast<int>(after.offset.count());
    }
    return static_cast<int>(info.offset.count());
}

}  // namespace

int ZoneClock::Zone(std::string_view name, std::string* error) {
    std::string key(name);
    if (const auto it = byName_.find(key); it != byName_.end()) return it->second;
    const date::time_zone* tz = nullptr;
    try {
        tz = date::locate_zone(key);
    } catch (const std::exception& e) {
        if (error) {
            const std::string what = e.what();
            // An unknown name, or no database at all.
            *error = what.find("not found") != std::string::npos ? "unknown time zone '" + key + "'"
                                                                   : "time-zone database: " + what;
        }
        return -1;
    }
    const int index = static_cast<int>(zones_.size());
    zones_.push_back(tz);
    names_.push_back(key);
    byName_.emplace(std::move(key), index);
    return index;
}

const std::string& ZoneClock::ZoneName(int zone) const { return names_.at(static_cast<std::size_t>(zone)); }

std::vector<ZoneClock::Span> ZoneClock::Search(const date::time_zone& tz, Seconds from, Seconds to) const {
    std::vector<Span> spans;
    Seconds t = from;
    while (t < to) {
        const date::sys_info info = tz.get_info(Sys(t));
        spans.push_back({Count(info.begin), Count(info.end), static_cast<int>(info.offset.count()),
                         StandardAround(tz, info), Daylight(info)});
        if (Count(info.end) <= t) break;  // the last period runs to the end of time
        t = Count(info.end);
    }
    return spans;
}

const std::vector<ZoneClock::Span>& ZoneClock::Spans(int zone, Seconds around) {
    const Seconds year = FloorDiv(around, kYear);
    const std::uint64_t key = std::uint64_t(static_cast<std::uint32_t>(zone)) << 32 |
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(year));
    auto it = spans_.find(key);
    if (it == spans_.end()) {
        const date::time_zone& tz = *zones_.at(static_cast<std::size_t>(zone));
        it = spans_.emplace(key, Search(tz, year * kYear - kMargin, (year + 1) * kYear + kMargin)).first;
    }
    return it->second;
}

ZoneClock::Local ZoneClock::FromLocal(int zone, Seconds local) {
    const std::vector<Span>& spans = Spans(zone, local);
    Local out;
    int found = 0;
    for (const Span& s : spans) {
        const Seconds utc = local - s.offset;
        if (utc < s.begin || utc >= s.end) continue;
        if (found++ == 0) {
            out.utc = utc;
            out.offset = s.offset;
            out.daylight = s.daylight;
        }
    }
    if (found > 1) out.reading = Reading::Twice;
    if (found > 0) return out;
    out.reading = Reading::Never;
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
        if (local - spans[i].offset >= spans[i].end && local - spans[i + 1].offset < spans[i + 1].begin) {
            out.offsetBefore = spans[i].offset;
            out.offsetAfter = spans[i + 1].offset;
        }
    }
    return out;
}

int ZoneClock::StandardOffset(int zone, Seconds utc) {
    for (const Span& s : Spans(zone, utc))
        if (utc >= s.begin && utc < s.end) return s.standard;
    return 0;  // unreachable: the cached periods cover the year and its margins
}

}  // namespace orvan
