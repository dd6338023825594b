// CastChart and CastTimeline of the stable interface: the birth data through the casting
// core (checked as every surface checks it), the sheet and the timeline into standard types.

#include "cast/cast.h"
#include "chart/chart_sheet.h"
#include "reading/timeline.h"
#include "orvan/orvan.h"

namespace orvan::api {

static_assert(kPalaceCount == orvan::kPalaceCount);

namespace {

cast::Request RequestOf(const BirthData& birth) {
    cast::Request request;
    request.input.name = birth.name;
    request.input.sex = birth.sex;
    request.input.lunarDay = birth.lunarDay;
    request.input.lunarMonth = birth.lunarMonth;
    request.input.yearStem = birth.yearStem;
    request.input.yearBranch = birth.yearBranch;
    request.input.hour = birth.hour;
    return request;
}

std::vector<Transformation> TransformationsOf(const std::vector<reading::StemMark>& marks) {
    std::vector<Transformation> out;
    for (const reading::StemMark& m : marks)
        out.push_back({std::string(reading::kMarkKeys[static_cast<std::size_t>(m.mark)]), std::string(m.starKey), m.pos});
    return out;
}

}  // namespace

Chart CastChart(const BirthData& birth) {
    Chart chart;
    cast::Caster caster;
    const Outcome<cast::Cast> outcome = caster.Run(RequestOf(birth));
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

Timeline CastTimeline(const BirthData& birth, int birthYear) {
    cast::Request request = RequestOf(birth);
    request.layers = true;
    request.extra.birthYear = birthYear;
    Timeline out;
    cast::Caster caster;
    const Outcome<cast::Cast> outcome = caster.Run(request);
    if (!outcome) {
        out.message = outcome.refusal().reason;
        return out;
    }
    if (outcome->result != ChartResult::Accepted) {
        out.message = kRejectedMessage;
        return out;
    }
    reading::Timeline timeline;
    reading::ReadTimeline(ReadInputFacts(outcome->input), outcome->sheet, birthYear, reading::YearPalace::SmallLimit,
                          timeline);
    out.accepted = true;
    for (const reading::DecadeLayer& d : timeline.decades)
        out.decades.push_back({d.number, d.pos, d.fromAge, d.toAge, d.stem ? std::string(Name(*d.stem)) : std::string(),
                               TransformationsOf(d.transformations)});
    for (const reading::TimelineYear& y : timeline.years)
        out.years.push_back({y.year, std::string(Name(y.pillar.stem)), std::string(Name(y.pillar.branch)), y.age,
                             y.decadePos, y.smallLimitPos, y.yearPos, TransformationsOf(y.transformations)});
    return out;
}

}  // namespace orvan::api
