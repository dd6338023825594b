#pragma once
// Stars counted from the day, the life and body palaces, and the fixed stars.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 18: reads only ChartState numbers and the sheet's lifePalacePos.
void PlaceDayAndFixedStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
