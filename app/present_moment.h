#pragma once
// "Now" at a place: the system's UTC instant read on the clocks of the place's zone, never
// on the machine's own zone, so a machine on UTC charts 04:29 in Ha Noi as 04:29. The clock
// is a seam: tests fix the instant.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "birth/birth_moment.h"
#include "birth/zone_clock.h"
#include "chart/outcome.h"

namespace orvan {

using SystemClockFn = std::function<std::chrono::system_clock::time_point()>;

// What the clocks read, with the offset they ran at.
struct ClockReading {
    LocalTime local;
    int offsetMinutes = 0;
};

// The civil date and time `offsetMinutes` east of UTC at that instant (Gregorian).
ClockReading ReadingAtOffset(std::chrono::system_clock::time_point utc, int offsetMinutes);

class PresentMoment {
public:
    void SetClock(SystemClockFn clock) { clock_ = std::move(clock); }
    std::chrono::system_clock::time_point Now() const { return clock_(); }

    // The clocks of an IANA zone now; refused when the zone is unknown or the database
    // cannot be read.
    Outcome<ClockReading> InZone(std::string_view zone);
    // The clocks of a fixed offset now (an offset the user typed).
    ClockReading AtOffset(int offsetMinutes) const { return ReadingAtOffset(Now(), offsetMinutes); }

private:
    SystemClockFn clock_ = [] { return std::chrono::system_clock::now(); };
    std::optional<ZoneClock> zones_;  // opened on the first question
};

}  // namespace orvan
