#include "reading/layers.h"

namespace orvan::reading {
namespace {

// The decade of the viewing year (or the one asked for), and the month and day asked for.
void ReadTimeLayers(const InputFacts& facts, const ChartSheet& sheet, const LayerInput& extra, Layers& out) {
    const std::optional<int> number =
        extra.decade ? extra.decade : out.viewingYear.age ? DecadeNumberOfAge(sheet, *out.viewingYear.age) : std::nullopt;
    if (!number || !ReadDecade(facts, sheet, *number, out.decade)) out.decade = DecadeLayer{};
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
    ReadTimeLayers(facts, sheet, extra, out);
    ReadRelations(sheet, out.relations);
    out.patternScope = extra.patterns;
    if (extra.patterns) {
        ReadPatterns(sheet, facts.stem, extra.brightness, *extra.patterns, out.patterns, out.ratingCache);
    } else {
        out.patterns.clear();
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
