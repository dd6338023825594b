#pragma once
// The seven birth-data texts of a ChartInput from one fuzz input, in the window's order.

#include "chart/chart_sheet.h"
#include "fuzz/fuzz_input.h"

namespace orvan::fuzz {

inline ChartInput ReadChartInput(FuzzInput& fields) {
    ChartInput input;
    input.name = fields.Text();
    input.sex = fields.Text();
    input.lunarDay = fields.Text();
    input.lunarMonth = fields.Text();
    input.yearStem = fields.Text();
    input.yearBranch = fields.Text();
    input.hour = fields.Text();
    return input;
}

}  // namespace orvan::fuzz
