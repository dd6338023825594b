#pragma once
// The month and day layers of a viewing year. Month 1 stands where one counts back from a base
// palace to the birth month and then forward to the birth hour (Ti = no step); each later month
// one palace forward; day 1 of a month at the month's palace and each later day one forward.
// Where the schools differ is the base: the viewing year's small-limit palace (the Vietnamese
// book's reading, the default) or the palace of the viewing year's branch (Luu Dau Quan).

#include <optional>
#include <string_view>

#include "birth/birth_moment.h"
#include "chart/chart_sheet.h"
#include "reading/layer_input.h"
#include "reading/rotated_names.h"
#include "reading/viewing_year.h"

namespace orvan::reading {

inline constexpr std::array<std::string_view, 2> kMonthBaseNames{"small-limit", "year-branch"};
std::optional<MonthBase> MonthBaseNamed(std::string_view name);

// The palace of month 1: `base` less (birthMonth - 1), plus the birth hour's branch index.
RingPos MonthOnePos(RingPos base, int birthMonth, int birthHourIndex);

struct MonthLayer {
    int month = 0;  // 1..12; 0 when there is none
    bool leap = false;
    RingPos pos = kNoPos;
    PalaceNameKeys palaceNames{};
};

struct DayLayer {
    int month = 0;  // the month counted from, after the leap rule
    bool leap = false;
    int day = 0;    // lunar day 1..30; 0 when there is none
    RingPos pos = kNoPos;
    PalaceNameKeys palaceNames{};
};

// Month `month` (1..12) of the viewing year read in `year`; a leap month stands where the month
// it repeats does. False, with `out` cleared, for a month outside 1..12, a birth month or hour
// the chart cannot read, or a base the chart does not have.
bool ReadMonth(const InputFacts& facts, const ViewingYearLayer& year, MonthBase base, int month, bool leap,
               MonthLayer& out);

// Lunar day `day` (1..30) of month `month` of the viewing year. Under LeapRule::Split, days 16
// and later of a leap month count from the next month's palace, as a birth in them counts as
// born in the next month.
bool ReadDay(const InputFacts& facts, const ViewingYearLayer& year, MonthBase base, int month, bool leap,
             int day, LeapRule leapRule, DayLayer& out);

}  // namespace orvan::reading
