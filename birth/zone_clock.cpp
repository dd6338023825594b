// Clock readings from a time-zone database. The periods of one zone's year are read once
// and kept.

#include "birth/zone_clock.h"

namespace orvan {
namespace {

constexpr Seconds kDay = 86400;
constexpr Seconds kYear = 365 * kDay;  // the cache's unit; any fixed length would do
// A local time lies within a day of its UTC: each cached year reaches two days past its ends.
constexpr Seconds kMargin = 2 * kDay;
// Periods with daylight saving next to each other (double summer time) are few.
constexpr int kStandardSearchSteps = 8;

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int ZoneClock::Zone(std::string_view name, std::string* error) {
    std::string key(name);
    if (const auto it = byName_.find(key); it != byName_.end()) return it->second;
    std::string reason;
    const int found = database_->Find(key, reason);
    if (found < 0) {
        if (error) *error = std::move(reason);
        return -1;
    }
    const int index = static_cast<int>(zones_.size());
    zones_.push_back(found);
    names_.push_back(key);
    byName_.emplace(std::move(key), index);
    return index;
}

const std::string& ZoneClock::ZoneName(int zone) const { return names_.at(static_cast<std::size_t>(zone)); }

int ZoneClock::StandardAround(int zone, const ZonePeriod& period) const {
    if (!period.daylight) return period.offset;
    ZonePeriod before = period;
    for (int i = 0; i < kStandardSearchSteps && before.begin != kTimeBegins; ++i) {
        before = database_->PeriodAt(zone, before.begin - 1);
        if (!before.daylight) return before.offset;
    }
    ZonePeriod after = period;
    for (int i = 0; i < kStandardSearchSteps && after.end != kTimeEnds; ++i) {
        after = database_->PeriodAt(zone, after.end);
        if (!after.daylight) return after.offset;
    }
    return period.offset;
}

std::vector<ZoneClock::Span> ZoneClock::Search(int zone, Seconds from, Seconds to) const {
    const int inDatabase = zones_.at(static_cast<std::size_t>(zone));
    std::vector<Span> spans;
    Seconds t = from;
    while (t < to) {
        const ZonePeriod period = database_->PeriodAt(inDatabase, t);
        spans.push_back({period.begin, period.end, period.offset, StandardAround(inDatabase, period),
                         period.daylight});
        if (period.end <= t || period.end == kTimeEnds) break;  // the last period runs to the end of time
        t = period.end;
    }
    return spans;
}

const std::vector<ZoneClock::Span>& ZoneClock::Spans(int zone, Seconds around) {
    const Seconds year = FloorDiv(around, kYear);
    const std::uint64_t key = std::uint64_t(static_cast<std::uint32_t>(zone)) << 32 |
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(year));
    auto it = spans_.find(key);
    if (it == spans_.end())
        it = spans_.emplace(key, Search(zone, year * kYear - kMargin, (year + 1) * kYear + kMargin)).first;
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
