#pragma once
// Day numbers of the Gregorian, Julian and lunar calendars. Solar years come from the
// formula; lunar years from the installed table (the bytes of date.dat).

#include <array>
#include <cstddef>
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

// The solar layout's parts, inline for a caller that converts many dates.
inline constexpr std::int64_t kSolarBaseDay = 1721061;  // added to the solar year's base

constexpr bool IsLeapSolarYear(std::int64_t y, bool julian) {
    return y % 4 == 0 && (julian || y % 100 != 0 || y % 400 == 0);
}

// Day number of 1 January before it wraps into 32 bits.
constexpr std::int64_t SolarFirstDay(int year, bool julian) {
    // Floor division by a positive b: floor(-1 / 4) is -1.
    const auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
    const std::int64_t y = year;
    std::int64_t base = 365 * y + floorDiv(y, 4);
    if (julian) {
        base -= 2;
    } else {
        base += floorDiv(y, 400) - floorDiv(y, 100);
    }
    if (IsLeapSolarYear(y, julian)) --base;
    return base + kSolarBaseDay;
}

// The length of a month of the layout; 0 for a month outside 1..12.
constexpr int SolarMonthLength(int month, int year, bool julian) {
    constexpr std::array<int, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapSolarYear(year, julian) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

// DateToDayNumber of a solar kind: the layout summed without laying it out. The first day
// wraps into 32 bits as the layout's does, and the sum wraps again.
constexpr DayNumber SolarDayNumber(int day, int month, int year, bool julian) {
    // Days of a common year before month m, for m from 1 to 14: position 13 is empty and
    // later months count as 13.
    constexpr std::array<int, 14> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 365};
    const int before = month > 1 ? (month < 14 ? month - 1 : 13) : 0;
    const int leapDay = before >= 2 && IsLeapSolarYear(year, julian) ? 1 : 0;
    const std::int64_t sum = std::int64_t{static_cast<DayNumber>(SolarFirstDay(year, julian))} +
                             kDaysBeforeMonth[static_cast<std::size_t>(before)] + leapDay + std::int64_t{day} - 1;
    return static_cast<DayNumber>(sum);
}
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
