#pragma once
// Seven stars of the lunar month and six of the birth hour.

#include "chart/chart_sheet.h"

namespace orvan {

// Step 15: sets lunarMonthNumber; 7 lines for months 1..12.
void PlaceMonthStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);
// Step 16: 6 lines for every branch name the hour text contains; sets hourNumber.
void PlaceHourStars(const ChartInput& input, ChartSheet& sheet, ChartState& state);

// Placement queries for the four transformations; kNoPos outside 1..12.
RingPos TaPhuPos(int lunarMonthNumber);
RingPos HuuBatPos(int lunarMonthNumber);
RingPos VanXuongPos(int hourNumber);  // hourNumber 1 (Ti) .. 12 (Hoi)
RingPos VanKhucPos(int hourNumber);

}  // namespace orvan
