#include "reading/decade_layer.h"

// Reads the decade numbers the engine wrote into the palaces and the year stem; the stem of a
// decade is its palace's stem, and its marks come from the engine's transformation table.

#include <algorithm>

#include "chart/decade_limits.h"
#include "chart/major_stars.h"
#include "reading/palace_stems.h"

namespace orvan::reading {

DecadeList DecadesOf(const ChartSheet& sheet) {
    DecadeList decades;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const int start = DecadeStartIn(sheet.Palace(pos));
        if (start > 0) decades.items[decades.count++] = {pos, start};
    }
    std::sort(decades.items.begin(), decades.items.begin() + static_cast<std::ptrdiff_t>(decades.count),
              [](const DecadeStart& a, const DecadeStart& b) { return a.fromAge < b.fromAge; });
    return decades;
}

std::optional<int> DecadeNumberOfAge(const ChartSheet& sheet, int age) {
    const DecadeList decades = DecadesOf(sheet);
    for (std::size_t i = 0; i < decades.size(); ++i)
        if (decades[i].fromAge <= age && age <= decades[i].fromAge + 9) return static_cast<int>(i) + 1;
    return std::nullopt;
}

bool ReadDecade(const InputFacts& facts, const ChartSheet& sheet, int number, DecadeLayer& out) {
    return ReadDecade(facts, EmperorPosIn(sheet), DecadesOf(sheet), number, out);
}

bool ReadDecade(const InputFacts& facts, RingPos emperor, const DecadeList& decades, int number, DecadeLayer& out) {
    std::vector<StemMark> marks = std::move(out.transformations);
    marks.clear();
    out = DecadeLayer{};
    out.transformations = std::move(marks);
    if (number < 1 || number > static_cast<int>(decades.size())) return false;
    const DecadeStart& d = decades[static_cast<std::size_t>(number - 1)];
    out.number = number;
    out.pos = d.pos;
    out.fromAge = d.fromAge;
    out.toAge = d.fromAge + 9;
    out.palaceNames = RotatedPalaceNames(d.pos);
    if (facts.stem) {
        out.stem = PalaceStem(*facts.stem, d.pos);
        ReadStemMarks(facts, emperor, *out.stem, out.transformations);
    }
    return true;
}

}  // namespace orvan::reading
