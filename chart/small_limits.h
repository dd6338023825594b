#pragma once
// Small-limit branch names, one per palace, from the year branch and direction.

#include "chart/chart_sheet.h"

namespace orvan {

// Writes all twelve smallLimits texts; called from the year-branch step.
void WriteSmallLimits(Branch yearBranch, ChartDirection direction, ChartSheet& sheet);

}  // namespace orvan
