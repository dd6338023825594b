#include "reading/layers.h"

namespace orvan::reading {

void ReadLayers(const ChartInput& input, const ChartSheet& sheet, const LayerInput& extra, Layers& out) {
    out.palaceStems = PalaceStems(input);
    out.brightnessTable = extra.brightness;
    RateSheet(sheet, extra.brightness, out.brightness);
    ReadCentre(input, sheet, extra, out.centre);
    ReadViewingYear(input, sheet, extra, out.viewingYear);
}

bool BirthYearContradicts(const ChartInput& input, int birthYear) {
    const std::optional<Stem> stem = FindStem(input.yearStem);
    const std::optional<Branch> branch = FindBranch(input.yearBranch);
    if (!stem || !branch) return false;
    const Pillar year = YearPillarOf(birthYear);
    return year.stem != *stem || year.branch != *branch;
}

}  // namespace orvan::reading
