#pragma once
// The four transformations of the year stem, under the stars that carry them.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 19: finds the carrying stars through the placement queries of their own units.
void AppendTransformations(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
