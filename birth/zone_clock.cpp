// Clock readings from a time-zone database. The periods of one zone's year are read once
// and kept.

#include "birth/zone_clock.h"

#include <array>
#include <utility>

namespace orvan {
namespace {

// Names birth records carry that the main data has neither a zone nor a link for, and the
// zone the place table files the same places under.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kOwnLinks{{
    {"Asia/Hanoi", "Asia/Bangkok"},
}};

constexpr Seconds kDay = 86400;
constexpr Seconds kYear = 365 * kDay;  // the cache's unit; any fixed length would do
// A local time lies within a day of its UTC: each cached year reaches two days past its ends.
constexpr Seconds kMargin = 2 * kDay;
// Periods with daylight saving next to each other (double summer time) are few.
constexpr int kStandardSearchSteps = 8;

Seconds FloorDiv(Seconds a, Seconds b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int ZoneClock::Zone(std::string_view name, std::string* error) {
    std::string typed(name);
    if (const auto it = byName_.find(typed); it != byName_.end()) return it->second;
    std::string reason;
    std::string asked = typed;
    int found = database_->Find(asked, reason);
    for (const auto& [link, target] : kOwnLinks) {
        if (found >= 0 || typed != link) continue;
        std::string ignored;
        asked = std::string(target);
        found = database_->Find(asked, ignored);
    }
    if (found < 0) {
        if (error) *error = std::move(reason);
        return -1;
    }
    // A link and its zone share one number.
    const std::string zoneName = database_->ZoneOf(asked);
    if (const auto it = byName_.find(zoneName); it != byName_.end()) {
        byName_.emplace(std::move(typed), it->second);
        return it->second;
    }
    const int index = static_cast<int>(zones_.size());
    zones_.push_back(found);
    names_.push_back(zoneName);
    byName_.emplace(zoneName, index);
    byName_.emplace(std::move(typed), index);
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

ZoneClock::Standard ZoneClock::StandardOf(int zone, const ZonePeriod& period, Seconds utc) const {
    if (const std::optional<int> fromLine = database_->StandardOffsetAt(zone, utc)) return {*fromLine, false};
    return {StandardAround(zone, period), true};
}

std::vector<ZoneClock::Span> ZoneClock::Search(int zone, Seconds from, Seconds to) const {
    const int inDatabase = zones_.at(static_cast<std::size_t>(zone));
    std::vector<Span> spans;
    Seconds t = from;
    while (t < to) {
        const ZonePeriod period = database_->PeriodAt(inDatabase, t);
        const Standard standard = StandardOf(inDatabase, period, t);
        spans.push_back({period.begin, period.end, period.offset, standard.offset, period.daylight, standard.guessed});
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

ZoneClock::Standard ZoneClock::StandardAt(int zone, Seconds utc) {
    // A zone line may end inside a period whose clocks stay the same: ask at the moment itself.
    const int inDatabase = zones_.at(static_cast<std::size_t>(zone));
    if (const std::optional<int> fromLine = database_->StandardOffsetAt(inDatabase, utc)) return {*fromLine, false};
    for (const Span& s : Spans(zone, utc))
        if (utc >= s.begin && utc < s.end) return {s.standard, s.guessed};
    return {};  // unreachable: the cached periods cover the year and its margins
}

}  // namespace orvan
