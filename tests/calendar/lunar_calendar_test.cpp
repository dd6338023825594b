#include "calendar/lunar_calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "tests/calendar/synthetic_table.h"

namespace orvan {
namespace {

using namespace test_tables;
constexpr auto kG = CalendarKind::Gregorian;
constexpr auto kJ = CalendarKind::Julian;
constexpr auto kL = CalendarKind::Lunar;

// Installs a block for the length of one test.
class TableGuard {
public:
    explicit TableGuard(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) { ok_ = InstallTable(bytes_); }
    ~TableGuard() { UninstallTable(); }
    bool Ok() const { return ok_; }

private:
    std::vector<std::uint8_t> bytes_;
    bool ok_ = false;
};

// A twelve-month year with no leap month, laid out with success, so the leap position
// is known to be 0 whatever earlier tests left.
void ResetLeapPositionThroughLayout() {
    TestYear y{4700, 0, SpreadLengths(12, 354), 0};
    y.firstDay = static_cast<DayNumber>(757862 + 365 * 4700 + 4700 / 4 + 50);
    TableGuard table(EncodeTable({y}));
    YearLayout layout;
    ASSERT_EQ(LunarYearLayout(4700, layout), kOk);
    ASSERT_EQ(LeapMonthPosition(), 0);
}

struct SolarCase { int day, month, year; CalendarKind kind; DayNumber expected; };
// clang-format off
constexpr SolarCase kSolarDays[] = {
    { 1,  1, 2000, kG, 2451545},
    { 4, 10, 1582, kJ, 2299160},
    {15, 10, 1582, kJ, 2299171},
    {15, 10, 1582, kG, 2299161},
    { 1,  1,    0, kJ, 1721058},
    { 1,  1,    0, kG, 1721060},
    { 1,  1,   -1, kG, 1720695},
    { 1,  1, 1582, kJ, 2298884},
    {30,  2, 2001, kG, 2451971},  // runs on into March
    { 1,  0, 2001, kG, 2451911},  // a month of 1 or less adds no months
    {40,  1, 2001, kG, 2451950},
    { 1, 14, 2001, kG, 2452276},  // past the year's end: 1 Jan 2002
    { 1, 99, 2001, kG, 2452276},  // months above 13 count as 13
};
// clang-format on

TEST(SolarCalendar, DayNumbersOfKnownDates) {
    for (const SolarCase& c : kSolarDays) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year << " kind " << static_cast<int>(c.kind));
        EXPECT_EQ(DateToDayNumber(c.day, c.month, c.year, c.kind), c.expected);
    }
}

TEST(SolarCalendar, LeapYears) {
    struct LeapCase { int year; bool julian; int february; };
    constexpr LeapCase kCases[] = {{1900, false, 28}, {2000, false, 29}, {1900, true, 29}, {0, false, 29},
                                   {0, true, 29},     {-4, false, 29},   {-1, false, 28},  {2001, true, 28}};
    for (const LeapCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.year << (c.julian ? " Julian" : " Gregorian"));
        const YearLayout y = SolarYearLayout(c.year, c.julian);
        EXPECT_EQ(y.monthLengths[1], c.february);
        EXPECT_EQ(y.monthLengths[12], 0);
        EXPECT_EQ(y.nextFirstDay - y.firstDay, 337 + c.february);
    }
}

// Every day of a span crossing year 0, 1582 and 2000 comes back as the date it came from,
// and consecutive day numbers agree with the independent day-number formulas.
TEST(SolarCalendar, SearchRoundTrip) {
    for (const CalendarKind kind : {kG, kJ}) {
        for (DayNumber d = 1720000; d < 2460000; d += 7) {
            int day = 0, month = 0, year = 0;
            ASSERT_EQ(DayNumberToDate(d, kind, day, month, year), kOk) << d;
            ASSERT_EQ(DateToDayNumber(day, month, year, kind), d);
            if (year > 0) {
                ASSERT_EQ(kind == kG ? GregorianJdn(year, month, day) : JulianJdn(year, month, day), d);
            }
        }
    }
}

TEST(SolarCalendar, SearchEndsAtTheEndsOfTheRange) {
    for (const DayNumber d : {INT_MAX, INT_MIN, INT_MAX - 400, INT_MIN + 400}) {
        for (const CalendarKind kind : {kG, kJ, kL}) {
            int day = 0, month = 5, year = 0;
            const int result = DayNumberToDate(d, kind, day, month, year);
            EXPECT_TRUE(result == kOk || result == kYearOutsideTable || result == kNoTable) << d;
        }
    }
}

// Extreme months and days (the command line passes any integer) stay defined behaviour;
// the sanitizer build turns an overflow here into a failure.
TEST(SolarCalendar, ExtremeDatesGiveADayNumber) {
    EXPECT_EQ(DateToDayNumber(1, INT_MIN, 2000, kG), 2451545);
    EXPECT_EQ(DateToDayNumber(1, 0, 2000, kG), 2451545);
    for (const int extreme : {INT_MIN, INT_MAX}) {
        DateToDayNumber(extreme, extreme, 2000, kG);
        DateToDayNumber(extreme, extreme, extreme, kJ);
    }
}

// A solar day number is its year's layout summed: the first day, the months before (13
// at most), the day. Years around 0 and 1582, and where the first day leaves 32 bits.
TEST(SolarCalendar, DayNumberIsTheLayoutSummed) {
    std::vector<int> years;
    for (int y = -2100; y <= 2100; ++y) years.push_back(y);
    for (const int y : {-5884202, -5884201, 5874897, 5874898, INT_MIN, INT_MAX, -400000, 400000})
        years.push_back(y);
    for (const CalendarKind kind : {kG, kJ}) {
        for (const int year : years) {
            const YearLayout layout = SolarYearLayout(year, kind == kJ);
            std::int64_t before = 0;
            for (int month = -1; month <= 15; ++month) {
                for (const int day : {1, 29, 31, 0, -3, 400}) {
                    const auto expected = static_cast<DayNumber>(std::int64_t{layout.firstDay} + before + day - 1);
                    ASSERT_EQ(DateToDayNumber(day, month, year, kind), expected) << day << "/" << month << "/" << year;
                }
                if (month >= 1 && month <= 13) before += layout.monthLengths[static_cast<std::size_t>(month - 1)];
            }
        }
    }
}

TEST(CalendarKinds, OtherKindsAreRejected) {
    for (int code : {2, 3, 4, 5, 7, -1}) {
        SCOPED_TRACE(code);
        const auto kind = static_cast<CalendarKind>(code);
        YearLayout layout;
        EXPECT_EQ(LayoutYear(2000, kind, layout), kNoTable);
        EXPECT_EQ(DateToDayNumber(1, 1, 2000, kind), 0);
        int day = 7, month = 8, year = 9;
        EXPECT_EQ(DayNumberToDate(2451545, kind, day, month, year), kNoTable);
        EXPECT_EQ(day, -1);
        EXPECT_EQ(month, 8);
        EXPECT_EQ(year, 9);
    }
}

// The record bytes of the format's own example, taken as year 4641.
TEST(LunarTable, ExampleRecordLayout) {
    std::vector<std::uint8_t> bytes = Header(1, 4641);
    bytes.insert(bytes.end(), {0xD5, 0x4A, 0x46});
    TableGuard table(bytes);
    ASSERT_TRUE(table.Ok());
    YearLayout y;
    ASSERT_EQ(LayoutYear(4641, kL, y), kOk);
    EXPECT_EQ(y.firstDay, 2453027);
    EXPECT_EQ(y.nextFirstDay - y.firstDay, 384);
    EXPECT_EQ(LeapMonthPosition(), 3);
    const std::array<std::int8_t, 13> expected{30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29};
    EXPECT_EQ(y.monthLengths, expected);
    EXPECT_EQ(DateToDayNumber(1, 1, 4641, kL), 2453027);
}

TEST(LunarTable, TwelveMonthYearIgnoresBitTwelve) {
    TestYear y{4641, GregorianJdn(2004, 1, 22), SpreadLengths(12, 354), 0};
    std::vector<std::uint8_t> bytes = Header(1, 4641);
    PutRecord(bytes, EncodeRecord(y) | 1u << 12);
    TableGuard table(bytes);
    YearLayout layout;
    ASSERT_EQ(LunarYearLayout(4641, layout), kOk);
    EXPECT_EQ(layout.monthLengths[12], 0);
    EXPECT_EQ(layout.nextFirstDay - layout.firstDay, 354);
    EXPECT_EQ(LeapMonthPosition(), 0);
}

// Every day that the search can reach, against where the year list itself puts it.
TEST(LunarSearch, EveryReachableDayOfThePrintedYears) {
    const std::vector<TestYear> years = PrintedNewYearTable();
    TableGuard table(EncodeTable(years));
    ASSERT_TRUE(table.Ok());
    int checked = 0;
    for (DayNumber d = years.front().firstDay; d < GregorianJdn(2027, 9, 1); ++d) {
        const TestDate want = FindInYears(years, d);
        int day = 0, month = 0, year = 0;
        ASSERT_EQ(DayNumberToDate(d, kL, day, month, year), kOk) << d;
        ASSERT_EQ(year, want.lunarYear) << d;
        ASSERT_EQ(month, want.position) << d;
        ASSERT_EQ(day, want.day) << d;
        ASSERT_EQ(LeapMonthPosition(), want.leapPosition) << d;
        ++checked;
    }
    EXPECT_GT(checked, 17000);
}

TEST(LunarSearch, YearEdgesAndLeapMonth) {
    const std::vector<TestYear> years = PrintedNewYearTable();
    TableGuard table(EncodeTable(years));
    struct EdgeCase { const char* what; DayNumber d; int year, month, day, leapPosition; };
    // Thirteen-month years of 384 days get 30 days at the odd positions 1..13, twelve-month
    // years of 355 days at 1, 3, .., 11 and 2 (the fixture's made-up lengths).
    const EdgeCase kCases[] = {
        {"new year 2004", GregorianJdn(2004, 1, 22), 4641, 1, 1, 3},
        {"eve of 2004", GregorianJdn(2004, 1, 21), 4640, 12, 29, 0},
        {"last day of 2004", GregorianJdn(2005, 2, 8), 4641, 13, 30, 3},
        {"new year 2005", GregorianJdn(2005, 2, 9), 4642, 1, 1, 0},
        // 2012: 30 29 30 29 30 29 30 29 30 29 30 29 30; the leap month is position 5.
        {"first day of the leap month 2012", GregorianJdn(2012, 1, 23) + 118, 4649, 5, 1, 5},
        {"last day of the leap month 2012", GregorianJdn(2012, 1, 23) + 147, 4649, 5, 30, 5},
        {"month after the leap month 2012", GregorianJdn(2012, 1, 23) + 148, 4649, 6, 1, 5},
    };
    for (const EdgeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int day = 0, month = 0, year = 0;
        ASSERT_EQ(DayNumberToDate(c.d, kL, day, month, year), kOk);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(LeapMonthPosition(), c.leapPosition);
    }
}

// A failed search: day -1, month as given, year where the search stopped.
TEST(LunarSearch, FailuresLeaveTheStoppingYear) {
    const std::vector<TestYear> years = PrintedNewYearTable();  // lunar years 4617..4667
    TableGuard table(EncodeTable(years));
    struct FailCase { const char* what; DayNumber d; int result, year; };
    const FailCase kCases[] = {
        // The guess (4620) is in the table: the walk leaves it just below the first year.
        {"day before the first year", GregorianJdn(1980, 2, 15), kYearOutsideTable, 4616},
        // The guess itself lies before the table.
        {"1 Jan 1900", GregorianJdn(1900, 1, 1), kYearOutsideTable, 4540},
        {"1 Jan of Julian year 0", 1721058, kYearOutsideTable, 2638},
        // Its own year is in the table, but the guess (4670) is past the last record.
        {"new year 2030", GregorianJdn(2030, 2, 3), kYearOutsideTable, 4670},
        {"1 Jan 2028", GregorianJdn(2028, 1, 1), kYearOutsideTable, 4668},
    };
    for (const FailCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int day = 0, month = 7, year = 0;
        EXPECT_EQ(DayNumberToDate(c.d, kL, day, month, year), c.result);
        EXPECT_EQ(day, -1);
        EXPECT_EQ(month, 7);
        EXPECT_EQ(year, c.year);
    }
}

TEST(LunarSearch, NoTableGivesTheGuessAndKeepsTheLeapPosition) {
    {
        TableGuard table(EncodeTable(PrintedNewYearTable()));
        YearLayout y;
        ASSERT_EQ(LunarYearLayout(4649, y), kOk);  // 2012, leap position 5
    }
    int day = 0, month = 3, year = 0;
    EXPECT_EQ(DayNumberToDate(2451545, kL, day, month, year), kNoTable);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 4640);
    YearLayout y;
    EXPECT_EQ(LunarYearLayout(4649, y), kNoTable);
    EXPECT_EQ(DateToDayNumber(1, 1, 4649, kL), 0);
    EXPECT_EQ(LeapMonthPosition(), 5);
}

TEST(LunarSearch, LayoutOutsideTheTableKeepsTheLeapPosition) {
    TableGuard table(EncodeTable(PrintedNewYearTable()));
    YearLayout y;
    ASSERT_EQ(LunarYearLayout(4641, y), kOk);
    ASSERT_EQ(LeapMonthPosition(), 3);
    EXPECT_EQ(LunarYearLayout(4616, y), kYearOutsideTable);
    EXPECT_EQ(LunarYearLayout(4668, y), kYearOutsideTable);
    EXPECT_EQ(LunarYearLayout(INT_MIN, y), kYearOutsideTable);
    EXPECT_EQ(LunarYearLayout(INT_MAX, y), kYearOutsideTable);
    EXPECT_EQ(LeapMonthPosition(), 3);
}

// Blocks whose header and size disagree are never installed, so no read can leave them.
TEST(LunarTable, InconsistentBlocksAreNotInstalled) {
    const std::vector<std::uint8_t> good = EncodeTable(PrintedNewYearTable());  // 51 records
    auto withHeader = [&](int count) {
        std::vector<std::uint8_t> b = good;
        const std::vector<std::uint8_t> h = Header(count, 4617);
        std::copy(h.begin(), h.end(), b.begin());
        return b;
    };
    auto truncated = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    struct BadBlock { const char* what; std::vector<std::uint8_t> bytes; };
    const BadBlock kCases[] = {
        {"empty", {}},
        {"shorter than the header", {0x01, 0x00, 0x11}},
        {"negative year count", withHeader(-1)},
        {"most negative year count", withHeader(-32768)},
        {"one record fewer than counted", withHeader(52)},
        {"last record cut short", truncated(good.size() - 1)},
        {"count larger than the block", withHeader(32767)},
    };
    for (const BadBlock& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(InstallTable(good));
        EXPECT_FALSE(InstallTable(c.bytes));
        // The earlier table is gone too: nothing stale stays current.
        YearLayout y;
        EXPECT_EQ(LunarYearLayout(4617, y), kNoTable);
        int day = 0, month = 0, year = 0;
        EXPECT_EQ(DayNumberToDate(2451545, kL, day, month, year), kNoTable);
    }
    UninstallTable();
}

TEST(LunarTable, ConsistentBlocksAreInstalled) {
    const std::vector<std::uint8_t> good = EncodeTable(PrintedNewYearTable());
    std::vector<std::uint8_t> trailing = good;
    trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    std::vector<std::uint8_t> fewerCounted = good;
    fewerCounted[0] = 10;  // only the first ten records belong to the table
    {
        TableGuard table(trailing);
        ASSERT_TRUE(table.Ok());
        YearLayout y;
        EXPECT_EQ(LunarYearLayout(4667, y), kOk);
        EXPECT_EQ(LunarYearLayout(4668, y), kYearOutsideTable);
    }
    {
        TableGuard table(fewerCounted);
        ASSERT_TRUE(table.Ok());
        YearLayout y;
        EXPECT_EQ(LunarYearLayout(4626, y), kOk);
        EXPECT_EQ(LunarYearLayout(4627, y), kYearOutsideTable);
    }
    {
        TableGuard table(Header(0, 4617));
        ASSERT_TRUE(table.Ok());
        YearLayout y;
        EXPECT_EQ(LunarYearLayout(4617, y), kYearOutsideTable);
    }
}

// Records that do not join send the search back and forth; it must still end.
TEST(LunarSearch, RecordsThatDoNotJoinEndTheSearch) {
    std::vector<TestYear> years = PrintedNewYearTable();
    const std::size_t i2004 = 4641 - 4617;

    // A gap: 2005 now begins ten days after 2004 ends, and the day in between is in no year.
    std::vector<TestYear> gap = years;
    gap[i2004 + 1].firstDay += 10;
    {
        TableGuard table(EncodeTable(gap));
        int day = 0, month = 4, year = 0;
        EXPECT_EQ(DayNumberToDate(gap[i2004].NextFirstDay() + 5, kL, day, month, year), kYearOutsideTable);
        EXPECT_EQ(day, -1);
        EXPECT_EQ(month, 4);
        // Days clear of the gap are still found.
        EXPECT_EQ(DayNumberToDate(GregorianJdn(2004, 3, 1), kL, day, month, year), kOk);
        EXPECT_EQ(year, 4641);
    }
    // An overlap: the shared days are found in one of the two years.
    std::vector<TestYear> overlap = years;
    overlap[i2004 + 1].firstDay -= 10;
    {
        TableGuard table(EncodeTable(overlap));
        int day = 0, month = 0, year = 0;
        EXPECT_EQ(DayNumberToDate(years[i2004 + 1].firstDay - 5, kL, day, month, year), kOk);
        EXPECT_TRUE(year == 4641 || year == 4642);
    }
}

TEST(LunarTable, RecordWithoutAValidLeapMonthIsNoYear) {
    TestYear y{4641, GregorianJdn(2004, 1, 22), SpreadLengths(13, 384), 0};
    std::vector<std::uint8_t> bytes = Header(1, 4641);
    PutRecord(bytes, EncodeRecord(y) + 8192u * 13);  // leap field 13: position 14
    ResetLeapPositionThroughLayout();
    TableGuard table(bytes);
    YearLayout layout;
    EXPECT_EQ(LunarYearLayout(4641, layout), kYearOutsideTable);
    EXPECT_EQ(LeapMonthPosition(), 0);
}

// DayNumber -> lunar date -> DayNumber over three thousand years of a long calendar.
TEST(LunarSearch, RoundTripOverALongTable) {
    const std::vector<TestYear> years = MeanLunationTable(2636, 3000);
    TableGuard table(EncodeTable(years));
    ASSERT_TRUE(table.Ok());
    int lastDay = 0, lastMonth = 0, lastYear = 0;
    for (DayNumber d = years.front().firstDay; d < years[2990].firstDay; ++d) {
        int day = 0, month = 0, year = 0;
        ASSERT_EQ(DayNumberToDate(d, kL, day, month, year), kOk) << d;
        ASSERT_EQ(DateToDayNumber(day, month, year, kL), d);
        // Consecutive days are consecutive dates.
        if (lastYear != 0 && day != lastDay + 1) {
            ASSERT_EQ(day, 1) << d;
            ASSERT_TRUE(month == lastMonth + 1 || (month == 1 && year == lastYear + 1)) << d;
        }
        lastDay = day, lastMonth = month, lastYear = year;
    }
}

}  // namespace
}  // namespace orvan
