#pragma once
// The four pillars: stem and branch of the birth year, month, day and hour.

#include <optional>
#include <string>

#include "calendar/lunar_calendar.h"
#include "chart/vocabulary.h"

namespace orvan::reading {

struct Pillar {
    Stem stem;
    Branch branch;
    friend bool operator==(const Pillar&, const Pillar&) = default;
};
// "Giap Ti": the engine's ASCII names, a stable key and the VIQR display alike.
std::string PillarName(const Pillar& pillar);

// The stem and branch of a lunar year numbered by the solar year it begins in (1984 Giap Ti).
Pillar YearPillarOf(int lunarYear);
// Lunar month 1..12 of a year with this stem; the branch runs from Dan.
std::optional<Pillar> MonthPillar(Stem year, int month);
// The day's stem and branch from its Julian day number.
Pillar DayPillar(DayNumber day);
// The hour's stem from the day stem: table 3.4.
Pillar HourPillar(Stem day, Branch hour);

}  // namespace orvan::reading
