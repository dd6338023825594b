// Year layouts, day numbers and the date search. Solar years are computed; lunar years
// are decoded from the installed table, which was checked against its size on entry.

#include "calendar/lunar_calendar.h"

#include <bit>

namespace orvan {
namespace {

constexpr int kHeaderBytes = 4;
constexpr int kRecordBytes = 3;
constexpr std::int64_t kLunarBaseDay = 757862;   // base day of lunar year 0
constexpr std::int64_t kSolarBaseDay = 1721061;  // added to the solar year's base
constexpr std::int64_t kSolarGuessDay = 1721060;

// The current table. records points at yearCount * 3 bytes inside the installed block.
struct Table {
    const std::uint8_t* records = nullptr;
    int firstYear = 0;
    int yearCount = 0;
};
Table gTable;
bool gTableInstalled = false;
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

// One lunar record, decoded. monthBits bit j set: position j + 1 has 30 days.
struct LunarRecord {
    DayNumber firstDay;
    DayNumber nextFirstDay;
    std::uint32_t monthBits;
    int monthCount;  // 12 or 13
    int leapPosition;  // 0, or 2..13
};

// Decodes record N into `out` and sets the leap position; the caller's search and the
// public layout share it, so a search costs no more than a few of these.
int DecodeLunarYear(int lunarYear, LunarRecord& out) {
    if (!gTableInstalled) return kNoTable;
    const std::int64_t k = std::int64_t{lunarYear} - gTable.firstYear;
    if (k < 0 || k >= gTable.yearCount) return kYearOutsideTable;
    // k is in [0, yearCount): the record lies inside the block.
    const std::uint8_t* p = gTable.records + k * kRecordBytes;
    const std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
    const std::uint32_t leapField = (v >> 13) % 14;
    const std::uint32_t newYearOffset = v / 114688;
    // Field value 13 would put the leap month at position 14, which no year has.
    if (leapField == 13) return kYearOutsideTable;

    const int monthCount = leapField == 0 ? 12 : 13;
    const std::uint32_t usedBits = (v & 0x1FFFu) & ((1u << monthCount) - 1u);
    // lunarYear lies within the 16-bit header range plus the count: no overflow here.
    out.firstDay = static_cast<DayNumber>(newYearOffset) + 365 * lunarYear + lunarYear / 4 +
                   static_cast<DayNumber>(kLunarBaseDay);
    out.nextFirstDay = out.firstDay + 29 * monthCount + std::popcount(usedBits);
    out.monthBits = usedBits;
    out.monthCount = monthCount;
    out.leapPosition = leapField == 0 ? 0 : static_cast<int>(leapField) + 1;
    gLeapMonthPosition = out.leapPosition;
    return kOk;
}

void FillLunarLayout(const LunarRecord& r, YearLayout& layout) {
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
    for (int step = 0; step < kSearchStepLimit; ++step) {
        LunarRecord r;
        const int result = DecodeLunarYear(year, r);
        if (result != kOk) return result;
        if (r.firstDay > d) {
            --year;
        } else if (r.nextFirstDay <= d) {
            ++year;
        } else {
            // Months are 29 or 30 days: count from the bits instead of laying out all 13.
            DayNumber s = r.firstDay;
            for (int p = 1; p <= r.monthCount; ++p) {
                const DayNumber length = 29 + static_cast<DayNumber>((r.monthBits >> (p - 1)) & 1u);
                if (d - s < length) {
                    day = d - s + 1;
                    month = p;
                    return kOk;
                }
                s += length;
            }
            return kOk;  // unreachable: firstDay <= d < nextFirstDay
        }
    }
    return kYearOutsideTable;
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
    const std::int64_t y = year;
    std::int64_t base = 365 * y + FloorDiv(y, 4);
    if (julian) {
        base -= 2;
    } else {
        base += FloorDiv(y, 400) - FloorDiv(y, 100);
    }
    const bool leap = y % 4 == 0 && (julian || y % 100 != 0 || y % 400 == 0);
    if (leap) --base;

    YearLayout layout;
    layout.monthLengths = {31, static_cast<std::int8_t>(leap ? 29 : 28), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0};
    // Years beyond about +-5.8 million leave the 32-bit range and wrap.
    const std::int64_t first = base + kSolarBaseDay;
    layout.firstDay = static_cast<DayNumber>(first);
    layout.nextFirstDay = static_cast<DayNumber>(first + (leap ? 366 : 365));
    return layout;
}

int LunarYearLayout(int lunarYear, YearLayout& layout) {
    LunarRecord r;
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
    const std::int64_t from = lunar ? kLunarBaseDay : kSolarGuessDay;
    year = static_cast<int>((std::int64_t{dayNumber} - from) / 365);
    if (lunar) return SearchLunar(dayNumber, day, month, year);
    return SearchSolar(dayNumber, kind == CalendarKind::Julian, day, month, year);
}

bool InstallTable(std::span<const std::uint8_t> block) {
    UninstallTable();
    if (block.size() < kHeaderBytes) return false;
    const auto yearCount = static_cast<std::int16_t>(block[0] | block[1] << 8);
    const auto firstYear = static_cast<std::int16_t>(block[2] | block[3] << 8);
    if (yearCount < 0) return false;
    const std::size_t needed = kHeaderBytes + std::size_t{kRecordBytes} * static_cast<std::size_t>(yearCount);
    if (block.size() < needed) return false;
    gTable = Table{block.data() + kHeaderBytes, firstYear, yearCount};
    gTableInstalled = true;
    return true;
}

void UninstallTable() {
    gTable = Table{};
    gTableInstalled = false;
}

int LeapMonthPosition() { return gLeapMonthPosition; }

}  // namespace orvan
