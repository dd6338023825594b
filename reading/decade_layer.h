#pragma once
// A decade of the chart as a layer: its palace (the one whose decade number covers the ages),
// the ages it spans, its stem (the palace stem), the four transformations of that stem on the
// natal stars, and the palace names laid out again from the decade palace.

#include <array>
#include <optional>
#include <vector>

#include "chart/chart_sheet.h"
#include "reading/rotated_names.h"
#include "reading/stem_marks.h"

namespace orvan::reading {

struct DecadeLayer {
    int number = 0;  // 1 = the first decade; 0 when there is none
    RingPos pos = kNoPos;
    int fromAge = 0;  // lunar ages, both ends included
    int toAge = 0;
    std::optional<Stem> stem;  // nothing when the year stem is no stem name
    PalaceNameKeys palaceNames{};
    std::vector<StemMark> transformations;
};

// The palaces that show a decade number, by their first age, earliest first.
struct DecadeStart { RingPos pos = kNoPos; int fromAge = 0; };
// At most one a palace, so they stand inline.
struct DecadeList {
    std::array<DecadeStart, kPalaceCount> items{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const DecadeStart& operator[](std::size_t i) const { return items[i]; }
    const DecadeStart& front() const { return items[0]; }
    const DecadeStart* begin() const { return items.data(); }
    const DecadeStart* end() const { return items.data() + count; }
};
DecadeList DecadesOf(const ChartSheet& sheet);

// The number (1 = first) of the decade that holds `age`; nothing outside every decade.
std::optional<int> DecadeNumberOfAge(const ChartSheet& sheet, int age);

// Decade `number` of the chart into `out`; false, with `out` cleared, when the chart has no
// such decade.
bool ReadDecade(const InputFacts& facts, const ChartSheet& sheet, int number, DecadeLayer& out);
// The same with the chart's decades (DecadesOf) and the emperor's palace (EmperorPosIn)
// already found.
bool ReadDecade(const InputFacts& facts, RingPos emperor, const DecadeList& decades, int number, DecadeLayer& out);

}  // namespace orvan::reading
