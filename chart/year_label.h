#pragma once
// The year's parity check and the yin/yang-and-sex label with its chart direction.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 1: false when a yang stem meets a yin branch or a yin stem a yang branch.
// Texts that are no stem or no branch never mismatch.
bool YearParityMatches(const ChartInput& input);
bool YearParityMatches(const InputFacts& facts);

// Step 2: writes yinYangLabel ("Duong"/"Am" + " Nam"/" Nu") and the chart direction.
void WriteYinYangLabel(const ChartInput& input, ChartSheet& sheet, ChartState& state);

}  // namespace orvan
