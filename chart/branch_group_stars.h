#pragma once
// Minor stars of the year branch's groups, with the Fire and Bell stars.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 17: reads yearBranch, direction and hourNumber.
void PlaceBranchGroupStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// Where the step puts Thien Ma for a year branch (the viewing year's, for a reader).
RingPos ThienMaPos(Branch year);

}  // namespace orvan
