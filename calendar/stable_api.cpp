// ConvertSolarDate of the stable interface: the window's conversion, with its outcome.

#include "calendar/solar_to_lunar.h"
#include "orvan/orvan.h"

namespace orvan::api {

LunarDate ConvertSolarDate(const SolarDate& date, const std::filesystem::path& calendarFile) {
    ChartInput input;
    input.solarDay = date.day;
    input.solarMonth = date.month;
    input.solarYear = date.year;
    const ConversionOutcome outcome = ConvertSolarToLunarDetailed(input, nullptr, calendarFile);

    LunarDate lunar;
    if (outcome.refusal) {
        lunar.reason = outcome.refusal->reason;
        return lunar;
    }
    lunar.tableLoaded = outcome.tableLoaded;
    lunar.found = outcome.tableLoaded && outcome.result == kOk;
    lunar.lunarDay = std::move(input.lunarDay);
    lunar.lunarMonth = std::move(input.lunarMonth);
    lunar.yearStem = std::move(input.yearStem);
    lunar.yearBranch = std::move(input.yearBranch);
    lunar.leapMonth = outcome.leapMonth;
    return lunar;
}

}  // namespace orvan::api
