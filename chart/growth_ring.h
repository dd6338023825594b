#pragma once
// The twelve growth stages, clockwise from the bureau's start palace.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 14: reads bureauNumber.
void PlaceGrowthRing(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
