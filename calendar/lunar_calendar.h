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

// A well-formed search moves at most a few dozen years from its first guess (a few
// thousand for solar day numbers near the ends of the 32-bit range). Past this many
// layouts it gives up with kYearOutsideTable: the records do not join, so no year
// holds the day.
inline constexpr int kSearchStepLimit = 8192;

// Lunar years are numbered by the solar year in which they begin plus this.
inline constexpr int kLunarYearOffset = 2637;

struct YearLayout {
    DayNumber firstDay = 0;
    DayNumber nextFirstDay = 0;
    std::array<std::int8_t, 13> monthLengths{};  // position 13 is 0 in a twelve-month year
};

int LayoutYear(int year, CalendarKind kind, YearLayout& layout);
YearLayout SolarYearLayout(int year, bool julian);
// The length of a month of that layout; 0 for a month outside 1..12.
int SolarMonthLength(int month, int year, bool julian);
// kYearOutsideTable also for a record that names no month position as leap month.
int LunarYearLayout(int lunarYear, YearLayout& layout);  // sets the leap month position

// 0 when the year cannot be laid out. Months above 13 count as 13; day numbers past
// the 32-bit range wrap.
DayNumber DateToDayNumber(int day, int month, int year, CalendarKind kind);
// day, month and year are in-out, as the search leaves them.
int DayNumberToDate(DayNumber dayNumber, CalendarKind kind, int& day, int& month, int& year);

// The block stays owned by the caller and must outlive the installation. A block whose
// header and size disagree (shorter than the header, a negative year count, fewer
// records than the count) is not installed: false, and no table is current.
bool InstallTable(std::span<const std::uint8_t> block);
void UninstallTable();

// Position (2..13) of the leap month in the lunar year laid out last with success, 0 when
// that year had none or none has been laid out. Process-wide; nothing resets it.
int LeapMonthPosition();
// What a search of the caller's own table of the same bytes (a DecodedLunarTable) leaves
// behind, set as if this layer had made it: the position of the last year it laid out.
void SetLeapMonthPosition(int position);

}  // namespace orvan
