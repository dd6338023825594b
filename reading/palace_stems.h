#pragma once
// Palace stems: the stem of each palace and of each lunar month from the year stem; the Dan
// palace and lunar month 1 take the same stem, and each next one the next stem.

#include <array>
#include <optional>

#include "chart/chart_sheet.h"

namespace orvan::reading {

Stem MonthOneStem(Stem year);
// month 1..12; nothing outside.
std::optional<Stem> MonthStem(Stem year, int month);
Stem PalaceStem(Stem year, RingPos pos);

// The twelve stems by RingPos - 1, nothing when the year stem is no stem name.
using PalaceStemList = std::array<Stem, kPalaceCount>;
std::optional<PalaceStemList> PalaceStems(const ChartInput& input);
std::optional<PalaceStemList> PalaceStems(const InputFacts& facts);

}  // namespace orvan::reading
