#pragma once
// Thai Tue ring and the other stars of the year branch; writes the small limits.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 12: appends 22 lines for a known branch, writes the small limits, sets yearBranchNumber.
void PlaceYearBranchStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
