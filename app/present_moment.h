#pragma once
// "Now" at a place: the system's UTC instant read on the clocks of the place's zone, never
// on the machine's own zone, so a machine on UTC charts 04:29 in Ha Noi as 04:29. The
// reading is the birth library's, as `orvan-cli birth --now` reads it. The clock is a seam:
// tests fix the instant.

#include <chrono>
#include <functional>
#include <optional>

#include "birth/birth_moment.h"
#include "birth/zone_clock.h"
#include "chart/outcome.h"

namespace orvan {

using SystemClockFn = std::function<std::chrono::system_clock::time_point()>;

class PresentMoment {
public:
    void SetClock(SystemClockFn clock) { clock_ = std::move(clock); }
    // The instant now, in UTC seconds.
    Seconds Now() const;

    // What the clocks of the request's place (or the offset it gives) read now; refused when
    // the place or zone is unknown or the zone database cannot be read.
    Outcome<LocalTime> AtPlace(const BirthRequest& where);

private:
    SystemClockFn clock_ = [] { return std::chrono::system_clock::now(); };
    std::optional<ZoneClock> zones_;  // opened on the first question
};

}  // namespace orvan
