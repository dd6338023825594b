#pragma once
// Destiny element (from the year) and bureau (from the stem and the life palace).

#include "chart/chart_sheet.h"

namespace orvan {

// Step 3: destinyElement from yearStem and yearBranch.
void SetDestinyElement(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 9: bureau text and bureauNumber from yearStem and lifeCode.
void SetBureau(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
