#pragma once
// Decade-limit numbers counted from the life palace in the chart direction.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 20: reads bureauNumber, direction and the sheet's lifePalacePos.
void AppendDecadeLimits(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// The first age of the decade a finished palace shows (2..96), 0 when it shows none.
int DecadeStartIn(const PalaceBox& palace);

}  // namespace orvan
