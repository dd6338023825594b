#include "app/present_moment.h"

namespace orvan {

Seconds PresentMoment::Now() const {
    return std::chrono::floor<std::chrono::seconds>(clock_().time_since_epoch()).count();
}

Outcome<LocalTime> PresentMoment::AtPlace(const BirthRequest& where) {
    if (!zones_) zones_.emplace();
    return ClockAtPlace(*zones_, where, Now());
}

}  // namespace orvan
