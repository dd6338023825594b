#pragma once
// Day numbers of the Gregorian, Julian and lunar calendars. Solar years come from the
// formula; lunar years from the installed table (the bytes of date.dat).

#include <array>
#include <cstdint>
#include <span>

namespace orvan {

using DayNumber = std::int32_t;  // Julian day number: 1 Jan 2000 (Gregorian) is 2451545

enum class CalendarKind : int { Gregorian = 0, Julian = 1, Lunar = 6 };

// Result codes callers rely on by number.
inline constexpr int kOk = 0;
inline constexpr int kNoTable = -1;  // also: a rejected calendar kind
inline constexpr int kYearOutsideTable = -2;

struct YearLayout {
    DayNumber firstDay = 0;
    DayNumber nextFirstDay = 0;
    std::array<std::int8_t, 13> monthLengths{};  // position 13 is 0 in a twelve-month year
};

int LayoutYear(int year, CalendarKind kind, YearLayout& layout);
YearLayout SolarYearLayout(int year, bool julian);
int LunarYearLayout(int lunarYear, YearLayout& layout);  // sets the leap month position

// 0 when the year cannot be laid out.
DayNumber DateToDayNumber(int day, int month, int year, CalendarKind kind);
// day, month and year are in-out, as the search leaves them.
int DayNumberToDate(DayNumber dayNumber, CalendarKind kind, int& day, int& month, int& year);

// The block stays owned by the caller and must outlive the installation.
void InstallTable(std::span<const std::uint8_t> block);
void UninstallTable();

// Position (2..13) of the leap month in the lunar year laid out last with success, 0 when
// that year had none or none has been laid out. Process-wide; nothing resets it.
int LeapMonthPosition();

}  // namespace orvan
