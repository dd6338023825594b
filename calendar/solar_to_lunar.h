#pragma once
// The solar-to-lunar command without any window: converts the solar date of a ChartInput
// into its lunar day, month, year stem and branch, reading the calendar file afresh.

#include <filesystem>
#include <functional>
#include <string_view>

#include "chart/chart_sheet.h"

namespace orvan {

inline constexpr std::string_view kCalendarNotLoaded = "Calendar data not loaded";
inline constexpr const char* kCalendarFileName = "date.dat";

// Called with kCalendarNotLoaded when the file cannot be used; the conversion goes on
// without a table, as the window does after its message box.
using ReportFn = std::function<void(std::string_view message)>;

// Changes only lunarDay, lunarMonth, yearStem and yearBranch of `input`.
void ConvertSolarToLunar(ChartInput& input, const ReportFn& report,
                         const std::filesystem::path& dataFile = kCalendarFileName);

}  // namespace orvan
