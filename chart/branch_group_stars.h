#pragma once
// Minor stars of the year branch's groups, with the Fire and Bell stars.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 17: reads yearBranch, direction and hourNumber.
void PlaceBranchGroupStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
