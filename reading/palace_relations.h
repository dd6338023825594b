#pragma once
// How one palace is read with the others: its three directions and four sides (itself, the two
// trine palaces and the opposite), the two flanking neighbours, the secret-harmony palace that
// mirrors it (Ti-Suu, Dan-Hoi, Mao-Tuat, Thin-Dau, Ty-Than, Ngo-Mui), and, for a palace
// without a major star, the major stars it borrows from the opposite palace.

#include <array>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"

namespace orvan::reading {

struct PalaceRelations {
    RingPos pos = kNoPos;
    std::array<RingPos, 2> trines{};  // four and eight palaces on
    RingPos opposite = kNoPos;        // six palaces on
    std::array<RingPos, 2> flanks{};  // the palace before and the palace after
    RingPos secretHarmony = kNoPos;
    // Keys of the opposite palace's major stars when this palace has none; empty otherwise,
    // and empty for a chart without major stars.
    std::vector<std::string_view> borrowed;
};
using RelationsList = std::array<PalaceRelations, kPalaceCount>;  // by RingPos - 1

// The ring alone: everything but `borrowed`.
PalaceRelations RelationsOf(RingPos pos);

// All twelve, with the stars borrowed on this sheet. Reuses the lists' capacity.
void ReadRelations(const ChartSheet& sheet, RelationsList& out);
// The same with the emperor's palace (EmperorPosIn of the sheet) already found.
void ReadRelations(RingPos emperor, RelationsList& out);

}  // namespace orvan::reading
