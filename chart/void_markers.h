#pragma once
// Void markers: Triet by the year stem, Tuan by the ten-year group.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 6.
void AppendTriet(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 7.
void AppendTuan(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
