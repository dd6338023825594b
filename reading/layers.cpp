#include "reading/layers.h"

namespace orvan::reading {

void ReadLayers(const ChartInput& input, const ChartSheet& sheet, const LayerInput& extra, Layers& out) {
    const InputFacts facts = ReadInputFacts(input);
    out.palaceStems = PalaceStems(facts);
    out.brightnessTable = extra.brightness;
    RateSheet(sheet, extra.brightness, out.brightness, out.ratingCache);
    ReadCentre(input, facts, sheet, extra, out.centre);
    ReadViewingYear(facts, sheet, extra, out.viewingYear);
}

bool BirthYearContradicts(const ChartInput& input, int birthYear) {
    const std::optional<Stem> stem = FindStem(input.yearStem);
    const std::optional<Branch> branch = FindBranch(input.yearBranch);
    if (!stem || !branch) return false;
    const Pillar year = YearPillarOf(birthYear);
    return year.stem != *stem || year.branch != *branch;
}

}  // namespace orvan::reading
