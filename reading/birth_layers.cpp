#include "reading/birth_layers.h"

#include "calendar/lunar_calendar.h"

namespace orvan::reading {

void ApplyBirthMoment(const BirthResult& birth, LayerInput& extra) {
    extra.solarDate = SolarDate{birth.basis.year, birth.basis.month, birth.basis.day};
    extra.clockTime = ClockTime{birth.basis.hour, birth.basis.minute};
    extra.dayPillarIsNextDay = birth.nextDay;
    extra.leapMonth = birth.leapMonth;
    if (!extra.birthYear) extra.birthYear = birth.lunarYear - kLunarYearOffset;
}

}  // namespace orvan::reading
