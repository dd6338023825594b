#include "reading/layer_input.h"

namespace orvan::reading {

bool IsValidSolarDate(const SolarDate& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    const bool julian = date.year < 1583;
    const bool leap = julian ? date.year % 4 == 0
                             : (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= days;
}

bool IsValidClockTime(const ClockTime& time) {
    return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59;
}

}  // namespace orvan::reading
