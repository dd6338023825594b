#pragma once
// Destiny element (from the year) and bureau (from the stem and the life palace).

#include "chart/chart_sheet.h"

namespace orvan {

// Step 3: destinyElement from yearStem and yearBranch.
void SetDestinyElement(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 9: bureau text and bureauNumber from yearStem and lifeCode.
void SetBureau(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// Element code (2 water, 3 wood, 4 metal, 5 earth, 6 fire) of a text the two steps write,
// 0 for any other text; for readers of a finished sheet.
int ElementOfDestinyText(std::string_view destinyElement);
int ElementOfBureauText(std::string_view bureau);

}  // namespace orvan
