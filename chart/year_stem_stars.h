#pragma once
// Loc Ton, the Bac Si ring and the other stars of the year stem.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 13: 24 lines for a known stem, none otherwise.
void PlaceYearStemStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
