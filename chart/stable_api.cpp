// CastChart of the stable interface: the birth data into a fresh sheet, the sheet into
// standard types.

#include "chart/chart_sheet.h"
#include "orvan/orvan.h"

namespace orvan::api {

static_assert(kPalaceCount == orvan::kPalaceCount);

Chart CastChart(const BirthData& birth) {
    ChartInput input;
    input.name = birth.name;
    input.sex = birth.sex;
    input.lunarDay = birth.lunarDay;
    input.lunarMonth = birth.lunarMonth;
    input.yearStem = birth.yearStem;
    input.yearBranch = birth.yearBranch;
    input.hour = birth.hour;

    ChartSheet sheet;
    Chart chart;
    chart.accepted = BuildChart(input, sheet) == ChartResult::Accepted;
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
