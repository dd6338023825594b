#include "reading/layers.h"

#include "chart/major_stars.h"

namespace orvan::reading {
namespace {

// The decade of the viewing year (or the one asked for), and the month and day asked for.
void ReadTimeLayers(const InputFacts& facts, const ChartSheet& sheet, RingPos emperor, const LayerInput& extra,
                    Layers& out) {
    out.decades = DecadesOf(sheet);
    const DecadeList& decades = out.decades;
    std::optional<int> number = extra.decade;
    if (!number && out.viewingYear.age) {
        for (std::size_t i = 0; i < decades.size() && !number; ++i)
            if (decades[i].fromAge <= *out.viewingYear.age && *out.viewingYear.age <= decades[i].fromAge + 9)
                number = static_cast<int>(i) + 1;
    }
    if (!number || !ReadDecade(facts, emperor, decades, *number, out.decade, extra.school)) {
        out.decade.number = 0;  // none; the lists keep their room for the next chart
        out.decade.pos = kNoPos;
        out.decade.transformations.clear();
    }
    out.decade.stars = extra.decadeStars ? DecadeStarsOf(out.decade) : std::nullopt;
    out.month.reset();
    out.day.reset();
    if (extra.viewingMonth) {
        MonthLayer month;
        if (ReadMonth(facts, out.viewingYear, extra.monthBase, *extra.viewingMonth, extra.viewingLeap, month))
            out.month = month;
    }
    if (extra.viewingDay) {
        const ViewingDay& d = *extra.viewingDay;
        DayLayer day;
        if (ReadDay(facts, out.viewingYear, extra.monthBase, d.month, d.leap, d.day,
                    extra.splitLeapMonth ? LeapRule::Split : LeapRule::Same, day))
            out.day = day;
    }
}

}  // namespace

void ReadLayers(const ChartInput& input, const ChartSheet& sheet, const LayerInput& extra, Layers& out) {
    const InputFacts facts = ReadInputFacts(input);
    out.palaceStems = PalaceStems(facts);
    out.brightnessTable = extra.brightness;
    RateSheet(sheet, extra.brightness, out.brightness, out.ratingCache);
    ReadCentre(input, facts, sheet, extra, out.centre);
    ReadViewingYear(facts, sheet, extra, out.viewingYear);
    out.yearPalaceNames = RotatedPalaceNames(out.viewingYear.smallLimitPos);
    const RingPos emperor = EmperorPosIn(sheet);
    ReadTimeLayers(facts, sheet, emperor, extra, out);
    ReadRelations(emperor, out.relations);
    out.patternScope = extra.patterns;
    if (extra.patterns) {
        ReadPatterns(sheet, facts.stem, extra.brightness, *extra.patterns, out.patterns, out.ratingCache);
    } else {
        out.patterns.clear();
    }
    out.traced = extra.explain.has_value();
    if (extra.explain) {
        ReadTrace(input, extra, out, *extra.explain, out.trace);
    } else {
        out.trace.clear();
    }
}

bool BirthYearContradicts(const ChartInput& input, int birthYear) {
    const std::optional<Stem> stem = FindStem(input.yearStem);
    const std::optional<Branch> branch = FindBranch(input.yearBranch);
    if (!stem || !branch) return false;
    const Pillar year = YearPillarOf(birthYear);
    return year.stem != *stem || year.branch != *branch;
}

}  // namespace orvan::reading
