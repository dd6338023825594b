// Year layouts, day numbers and the date search. Solar years are computed; lunar years
// are decoded from the installed table, a LunarTable checked against its size on entry.

#include "calendar/lunar_calendar.h"

#include <optional>

#include "calendar/lunar_table.h"

namespace orvan {
namespace {

constexpr std::int64_t kSolarGuessDay = 1721060;

// The installed table: a view of the caller's block. The search is the table's own; this
// layer adds only the process-wide leap position the classic interface promises.
std::optional<LunarTable> gTable;
int gLeapMonthPosition = 0;

constexpr bool IsKnownKind(CalendarKind kind) {
    return kind == CalendarKind::Gregorian || kind == CalendarKind::Julian ||
           kind == CalendarKind::Lunar;
}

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
    if (kind == CalendarKind::Gregorian || kind == CalendarKind::Julian)
        return SolarDayNumber(day, month, year, kind == CalendarKind::Julian);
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
