#include "reading/month_layer.h"

// Reads the birth month and hour from the input, the small-limit palace and branch of the
// viewing year from its layer; writes only the layer it is asked for.

namespace orvan::reading {
namespace {

RingPos BasePos(const ViewingYearLayer& year, MonthBase base) {
    return base == MonthBase::SmallLimit ? year.smallLimitPos : PosOf(year.pillar.branch);
}

// The palace of `month`, or kNoPos when the count has nothing to start from.
RingPos MonthPos(const InputFacts& facts, const ViewingYearLayer& year, MonthBase base, int month) {
    if (month < 1 || month > 12 || facts.lunarMonth < 1 || facts.lunarMonth > 12 || facts.hourNames == 0)
        return kNoPos;
    const RingPos basePos = BasePos(year, base);
    if (basePos == kNoPos) return kNoPos;
    return Move(MonthOnePos(basePos, facts.lunarMonth, HourIndex(facts.hourNames)), month - 1);
}

}  // namespace

std::optional<MonthBase> MonthBaseNamed(std::string_view name) {
    for (std::size_t i = 0; i < kMonthBaseNames.size(); ++i)
        if (kMonthBaseNames[i] == name) return static_cast<MonthBase>(i);
    return std::nullopt;
}

RingPos MonthOnePos(RingPos base, int birthMonth, int birthHourIndex) {
    return Move(base, -(birthMonth - 1) + birthHourIndex);
}

bool ReadMonth(const InputFacts& facts, const ViewingYearLayer& year, MonthBase base, int month, bool leap,
               MonthLayer& out) {
    out = MonthLayer{};
    const RingPos pos = MonthPos(facts, year, base, month);
    if (pos == kNoPos) return false;
    out = {month, leap, pos, RotatedPalaceNames(pos)};
    return true;
}

bool ReadDay(const InputFacts& facts, const ViewingYearLayer& year, MonthBase base, int month, bool leap,
             int day, LeapRule leapRule, DayLayer& out) {
    out = DayLayer{};
    if (day < 1 || day > 30 || month < 1 || month > 12) return false;
    const RingPos monthOne = MonthPos(facts, year, base, 1);
    if (monthOne == kNoPos) return false;
    // After a leap twelfth month the count goes on round the ring, as the months do.
    const int counted = leap && leapRule == LeapRule::Split && day >= 16 ? month + 1 : month;
    const RingPos pos = Move(monthOne, (counted - 1) + (day - 1));
    out = {counted > 12 ? counted - 12 : counted, leap && counted == month, day, pos, RotatedPalaceNames(pos)};
    return true;
}

}  // namespace orvan::reading
