// The clocks of a birth: what they ran at, from the zone's periods or as given, and the UTC
// moment. Writes the clock time, its offset and the clocks' warnings and step line.

#include "birth/birth_steps.h"

namespace orvan::birth_steps {

bool ReadClocks(const BirthRequest& r, const Where& w, ZoneClock& clocks, int zone, DayNumber date, BirthResult& out,
                Seconds& utc, Seconds& clockLocal, std::string& error) {
    clockLocal = (Seconds{date} - kUnixEpochDay) * kDay + r.hour * 3600 + r.minute * 60;
    int offset = 0;
    bool daylight = false;
    ZoneClock::Reading reading = ZoneClock::Reading::Once;
    if (r.utcOffsetMinutes) {
        offset = *r.utcOffsetMinutes * 60;
        utc = r.instant ? *r.instant : clockLocal - offset;
    } else if (r.instant) {
        const ZonePeriod period = clocks.At(zone, *r.instant);
        utc = *r.instant, offset = period.offset, daylight = period.daylight;
    } else {
        const ZoneClock::Local local = clocks.FromLocal(zone, clockLocal);
        if (local.reading == ZoneClock::Reading::Never) {
            const LocalTime t = ToLocalTime(clockLocal);
            error = Clock(t) + " on " + DayText(LocalTime{r.year, r.month, r.day, t.hour, t.minute}) +
                    " never happened in " + w.label + ": the clocks jumped from " + OffsetText(local.offsetBefore) +
                    " to " + OffsetText(local.offsetAfter);
            return false;
        }
        utc = local.utc, offset = local.offset, daylight = local.daylight, reading = local.reading;
    }
    if (r.instant) clockLocal = *r.instant + offset;
    out.clock = ToLocalTime(clockLocal);
    if (!r.instant) out.clock.year = r.year, out.clock.month = r.month, out.clock.day = r.day;  // as entered
    out.clockOffsetMinutes = offset / 60;
    if (reading == ZoneClock::Reading::Twice)
        out.warnings.push_back(Clock(out.clock) + " happened twice that night in " + w.label +
                               " (the clocks went back); the first was taken");
    if (!r.utcOffsetMinutes && w.vietnam && w.region == PlaceRegion::North &&
        DayOfClock(out.clock) < GregorianDay(kNorthClocksKnownFrom))
        out.warnings.push_back("the time-zone database does not know the North's clocks before 1955; "
                               "give the clocks' offset if they ran otherwise");
    if (!r.explain) return true;
    std::string line = "clocks in " + w.label + " on " + DayText(out.clock) + ": " + OffsetText(offset);
    if (r.utcOffsetMinutes) line += " (as given)";
    if (daylight) line += " (daylight saving)";
    if (reading == ZoneClock::Reading::Twice) line += " (the first of two: the clocks went back)";
    out.steps.push_back(std::move(line));
    return true;
}

}  // namespace orvan::birth_steps
