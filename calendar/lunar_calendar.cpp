// Year layouts, day numbers and the date search. Solar years are computed; lunar years
// are decoded from the installed table, a LunarTable checked against its size on entry.

#include "calendar/lunar_calendar.h"

#include <optional>

#include "calendar/lunar_table.h"

namespace orvan {
namespace {

constexpr std::int64_t kSolarBaseDay = 1721061;  // added to the solar year's base
constexpr std::int64_t kSolarGuessDay = 1721060;

// The installed table: a view of the caller's block. The search is the table's own; this
// layer adds only the process-wide leap position the classic interface promises.
std::optional<LunarTable> gTable;
int gLeapMonthPosition = 0;

constexpr bool IsKnownKind(CalendarKind kind) {
    return kind == CalendarKind::Gregorian || kind == CalendarKind::Julian ||
           kind == CalendarKind::Lunar;
}

// Floor division, for the solar formula: floor(-1 / 4) is -1.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeapSolarYear(std::int64_t y, bool julian) { return y % 4 == 0 && (julian || y % 100 != 0 || y % 400 == 0); }

// Day number of 1 January before wrapping into 32 bits.
std::int64_t SolarFirstDay(int year, bool julian) {
    const std::int64_t y = year;
    std::int64_t base = 365 * y + FloorDiv(y, 4);
    if (julian) {
        base -= 2;
    } else {
        base += FloorDiv(y, 400) - FloorDiv(y, 100);
    }
    if (IsLeapSolarYear(y, julian)) --base;
    return base + kSolarBaseDay;
}

// Days of a common year before month m, for m from 1 to 14: position 13 is empty and later
// months count as 13.
constexpr std::array<int, 14> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 365};

int DecodeLunarYear(int lunarYear, LunarYearRecord& out) {
    if (!gTable) return kNoTable;
    const int result = gTable->Decode(lunarYear, out);
    if (result == kOk) gLeapMonthPosition = out.leapPosition;
    return result;
}

void FillLunarLayout(const LunarYearRecord& r, YearLayout& layout) {
    layout.firstDay = r.firstDay;
    layout.nextFirstDay = r.nextFirstDay;
    for (int j = 0; j < 13; ++j) {
        const bool used = j < r.monthCount;
        const bool longMonth = ((r.monthBits >> j) & 1u) != 0;
        layout.monthLengths[static_cast<std::size_t>(j)] =
            static_cast<std::int8_t>(used ? (longMonth ? 30 : 29) : 0);
    }
}

int SumOfLengths(const YearLayout& layout, int positions) {
    int sum = 0;
    for (int j = 0; j < positions && j < 13; ++j) sum += layout.monthLengths[static_cast<std::size_t>(j)];
    return sum;
}

// Step 5 of the search: the position and day of d inside a year that holds it.
void WalkMonths(const YearLayout& layout, DayNumber d, int& day, int& month) {
    std::int64_t s = layout.firstDay;
    for (int p = 1; p <= 13; ++p) {
        const int length = layout.monthLengths[static_cast<std::size_t>(p - 1)];
        if (d - s < length) {
            day = static_cast<int>(d - s + 1);
            month = p;
            return;
        }
        s += length;
    }
}

int SearchLunar(DayNumber d, int& day, int& month, int& year) {
    if (!gTable) return kNoTable;
    const LunarSearch s = gTable->Search(d, year);
    if (s.decodedAny) gLeapMonthPosition = s.leapPosition;
    year = s.year;
    if (s.result == kOk && s.day != -1) {
        day = s.day;
        month = s.position;
    }
    return s.result;
}

int SearchSolar(DayNumber d, bool julian, int& day, int& month, int& year) {
    for (int step = 0; step < kSearchStepLimit; ++step) {
        const YearLayout layout = SolarYearLayout(year, julian);
        if (layout.firstDay > d) {
            --year;
        } else if (layout.nextFirstDay <= d) {
            ++year;
        } else {
            WalkMonths(layout, d, day, month);
            return kOk;
        }
    }
    return kYearOutsideTable;
}

}  // namespace

YearLayout SolarYearLayout(int year, bool julian) {
    const bool leap = IsLeapSolarYear(year, julian);
    YearLayout layout;
    layout.monthLengths = {31, static_cast<std::int8_t>(leap ? 29 : 28), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0};
    // Years beyond about +-5.8 million leave the 32-bit range and wrap.
    const std::int64_t first = SolarFirstDay(year, julian);
    layout.firstDay = static_cast<DayNumber>(first);
    layout.nextFirstDay = static_cast<DayNumber>(first + (leap ? 366 : 365));
    return layout;
}

int SolarMonthLength(int month, int year, bool julian) {
    static constexpr std::array<int, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapSolarYear(year, julian) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

int LunarYearLayout(int lunarYear, YearLayout& layout) {
    LunarYearRecord r;
    const int result = DecodeLunarYear(lunarYear, r);
    if (result == kOk) FillLunarLayout(r, layout);
    return result;
}

int LayoutYear(int year, CalendarKind kind, YearLayout& layout) {
    layout.monthLengths.fill(0);
    switch (kind) {
        case CalendarKind::Gregorian: layout = SolarYearLayout(year, false); return kOk;
        case CalendarKind::Julian: layout = SolarYearLayout(year, true); return kOk;
        case CalendarKind::Lunar: return LunarYearLayout(year, layout);
    }
    return kNoTable;
}

DayNumber DateToDayNumber(int day, int month, int year, CalendarKind kind) {
    if (kind == CalendarKind::Gregorian || kind == CalendarKind::Julian) {
        // The sum of the year's layout, without laying it out: the first day wraps into
        // 32 bits as the layout's does, and the sum wraps again.
        const bool julian = kind == CalendarKind::Julian;
        const int before = month > 1 ? (month < 14 ? month - 1 : 13) : 0;
        const int leapDay = before >= 2 && IsLeapSolarYear(year, julian) ? 1 : 0;
        const std::int64_t sum = std::int64_t{static_cast<DayNumber>(SolarFirstDay(year, julian))} +
                                 kDaysBeforeMonth[static_cast<std::size_t>(before)] + leapDay + std::int64_t{day} - 1;
        return static_cast<DayNumber>(sum);
    }
    YearLayout layout;
    if (LayoutYear(year, kind, layout) != kOk) return 0;
    const std::int64_t sum = std::int64_t{layout.firstDay} + SumOfLengths(layout, month > 1 ? month - 1 : 0) +
                             std::int64_t{day} - 1;
    return static_cast<DayNumber>(sum);
}

int DayNumberToDate(DayNumber dayNumber, CalendarKind kind, int& day, int& month, int& year) {
    day = -1;
    if (!IsKnownKind(kind)) return kNoTable;
    const bool lunar = kind == CalendarKind::Lunar;
    // The guess divides by 365 and truncates toward zero; it fits an int for every day number.
    year = lunar ? LunarFirstGuess(dayNumber) : static_cast<int>((std::int64_t{dayNumber} - kSolarGuessDay) / 365);
    if (lunar) return SearchLunar(dayNumber, day, month, year);
    return SearchSolar(dayNumber, kind == CalendarKind::Julian, day, month, year);
}

bool InstallTable(std::span<const std::uint8_t> block) {
    gTable = LunarTable::View(block);
    return gTable.has_value();
}

void UninstallTable() { gTable.reset(); }

int LeapMonthPosition() { return gLeapMonthPosition; }

void SetLeapMonthPosition(int position) { gLeapMonthPosition = position; }

}  // namespace orvan
