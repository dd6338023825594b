#include "calendar/lunar_calendar.h"

namespace orvan {
// Placeholder until the calendar layer lands.
int LayoutYear(int, CalendarKind, YearLayout&) { return kNoTable; }
YearLayout SolarYearLayout(int, bool) { return {}; }
int LunarYearLayout(int, YearLayout&) { return kNoTable; }
DayNumber DateToDayNumber(int, int, int, CalendarKind) { return 0; }
int DayNumberToDate(DayNumber, CalendarKind, int&, int&, int&) { return kNoTable; }
void InstallTable(std::span<const std::uint8_t>) {}
void UninstallTable() {}
int LeapMonthPosition() { return 0; }
}  // namespace orvan
