// CastChart of the stable interface: the birth data through the casting core (checked as
// every surface checks it), the sheet into standard types.

#include "cast/cast.h"
#include "chart/chart_sheet.h"
#include "orvan/orvan.h"

namespace orvan::api {

static_assert(kPalaceCount == orvan::kPalaceCount);

Chart CastChart(const BirthData& birth) {
    cast::Request request;
    request.input.name = birth.name;
    request.input.sex = birth.sex;
    request.input.lunarDay = birth.lunarDay;
    request.input.lunarMonth = birth.lunarMonth;
    request.input.yearStem = birth.yearStem;
    request.input.yearBranch = birth.yearBranch;
    request.input.hour = birth.hour;

    Chart chart;
    cast::Caster caster;
    const Outcome<cast::Cast> outcome = caster.Run(request);
    if (!outcome) {
        chart.message = outcome.refusal().reason;
        return chart;
    }
    const ChartSheet& sheet = outcome->sheet;
    chart.accepted = outcome->result == ChartResult::Accepted;
    if (!chart.accepted) chart.message = kRejectedMessage;
    chart.yinYangLabel = sheet.yinYangLabel;
    chart.destinyElement = sheet.destinyElement;
    chart.bureau = sheet.bureau;
    chart.lifePalacePos = sheet.lifePalacePos;
    for (RingPos pos = 1; pos <= orvan::kPalaceCount; ++pos) {
        Palace& palace = chart.palaces[static_cast<std::size_t>(pos - 1)];
        palace.branch = Name(BranchAt(pos));
        for (const PalaceLine& line : sheet.Palace(pos).Lines()) palace.lines.push_back(line.Render());
        palace.smallLimit = sheet.SmallLimit(pos);
    }
    return chart;
}

}  // namespace orvan::api
