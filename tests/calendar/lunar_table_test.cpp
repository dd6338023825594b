// The lunar table as a value: the same answers as the installed table, two meridians side
// by side, every day of both shipped files round-trips, and the UTC+8 calendar's new years
// fall where that meridian's almanacs printed them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "calendar/lunar_table.h"
#include "calendar/lunar_table_file.h"
#include "tests/calendar/synthetic_table.h"

namespace orvan {
namespace {

using test_tables::GregorianJdn;

// A file that cannot be read is reported with its reason, and the caller then gets a table with a
// count of zero, so the test goes on to fail its own checks instead of dereferencing an empty
// optional. value_or evaluates its argument on every call, so the four zero bytes must stay a
// block that Own accepts.
LunarTable Shipped(const char* name) {
    std::string reason;
    std::optional<LunarTable> table = ReadLunarTableFile(std::string(ORVAN_SOURCE_DIR "/data/") + name, reason);
    EXPECT_TRUE(table) << reason;
    return table.value_or(*LunarTable::Own({0, 0, 0, 0}));
}

// The day number of lunar day `day` of month position `position`, from the decoded year.
DayNumber DayOf(const LunarTable& t, int year, int position, int day) {
    LunarYearRecord r;
    EXPECT_EQ(t.Decode(year, r), kOk);
    DayNumber d = r.firstDay;
    // Bit p - 1 of monthBits gives the length of position p: 30 days when set, 29 when clear. With
    // the two lowest bits 01, position 3 starts 30 + 29 = 59 days after firstDay.
    for (int p = 1; p < position; ++p) d += 29 + static_cast<DayNumber>((r.monthBits >> (p - 1)) & 1u);
    return d + day - 1;
}

TEST(LunarTableValue, RefusesBlocksWhoseHeaderAndSizeDisagree) {
    EXPECT_FALSE(LunarTable::Own({}));
    EXPECT_FALSE(LunarTable::Own({1, 0, 0}));              // shorter than the header
    // The count is the first two bytes, low byte first and signed, so 0xFF 0xFF reads as -1.
    EXPECT_FALSE(LunarTable::Own({0xFF, 0xFF, 0, 0}));     // negative count
    // A header of 4 bytes and two records of 3 bytes need 10 bytes; this block has 7.
    EXPECT_FALSE(LunarTable::Own({2, 0, 0, 0, 1, 2, 3}));  // one record of two
    EXPECT_TRUE(LunarTable::Own({0, 0, 0, 0}));
    std::string reason;
    EXPECT_FALSE(ReadLunarTableFile(ORVAN_SOURCE_DIR "/data", reason));
    EXPECT_NE(reason.find("Is a directory"), std::string::npos) << reason;
    EXPECT_FALSE(ReadLunarTableFile(ORVAN_SOURCE_DIR "/data/no-such.dat", reason));
}

TEST(LunarTableValue, AgreesWithTheInstalledTable) {
    const LunarTable utc7 = Shipped("date.dat");
    std::ifstream in(ORVAN_SOURCE_DIR "/data/date.dat", std::ios::binary);
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(InstallTable(block));
    // Seven shares no factor with 29 or 30, so the probes land on changing days of the month.
    for (DayNumber d = GregorianJdn(1900, 1, 1); d < GregorianJdn(2100, 1, 1); d += 7) {
        int day = 0, month = 0, year = 0;
        const int result = DayNumberToDate(d, CalendarKind::Lunar, day, month, year);
        const LunarSearch s = utc7.Find(d);
        ASSERT_EQ(s.result, result);
        ASSERT_EQ(s.day, day);
        ASSERT_EQ(s.position, month);
        ASSERT_EQ(s.year, year);
        // LeapMonthPosition is shared state set by the last year laid out, so it has to be
        // compared before the next DayNumberToDate call. The table value hands its leap position
        // back with the result instead.
        ASSERT_EQ(s.leapPosition, LeapMonthPosition());
    }
    UninstallTable();
}

TEST(LunarTableValue, EveryDayOfBothFilesRoundTrips) {
    for (const char* name : {"date.dat", "date-utc8.dat"}) {
        SCOPED_TRACE(name);
        const LunarTable t = Shipped(name);
        int lastDay = 0, lastPosition = 0, lastYear = 0;
        const DayNumber from = test_tables::JulianJdn(0, 1, 1);
        for (DayNumber d = from; d <= GregorianJdn(2985, 12, 31); ++d) {
            const LunarSearch s = t.Find(d);
            ASSERT_EQ(s.result, kOk) << d;
            // DayOf adds up the decoded month lengths itself, so a search that names the wrong
            // month or day cannot agree with it by repeating its own mistake.
            ASSERT_EQ(DayOf(t, s.year, s.position, s.day), d);
            // The first day has no predecessor. After it, a day that does not continue its month
            // must be day 1 of the next position or of the next year. A leap month has a position
            // of its own, so positions rise by one across it too.
            if (d != from && s.day != lastDay + 1) {
                ASSERT_EQ(s.day, 1) << d;
                ASSERT_TRUE(s.position == lastPosition + 1 || (s.position == 1 && s.year == lastYear + 1)) << d;
            }
            lastDay = s.day, lastPosition = s.position, lastYear = s.year;
        }
    }
}

// New years of the UTC+8 calendar as printed for that meridian (and of UTC+7 beside them).
struct NewYearCase { int year, month, day; const char* file; };
// The first four pairs differ between the meridians, mostly by one day but in 1985 by 30 (21
// January against 20 February); in 2024 both agree.
constexpr NewYearCase kNewYears[] = {
    {1968, 1, 30, "date-utc8.dat"}, {1968, 1, 29, "date.dat"},
    {1969, 2, 17, "date-utc8.dat"}, {1969, 2, 16, "date.dat"},
    {1985, 2, 20, "date-utc8.dat"}, {1985, 1, 21, "date.dat"},
    {2007, 2, 18, "date-utc8.dat"}, {2007, 2, 17, "date.dat"},
    {2024, 2, 10, "date-utc8.dat"}, {2024, 2, 10, "date.dat"},
};

TEST(LunarTableValue, TwoMeridiansSideBySide) {
    const LunarTable utc7 = Shipped("date.dat");
    const LunarTable utc8 = Shipped("date-utc8.dat");
    for (const NewYearCase& c : kNewYears) {
        SCOPED_TRACE(std::to_string(c.year) + " " + c.file);
        const LunarTable& t = std::string(c.file) == "date.dat" ? utc7 : utc8;
        const LunarSearch s = t.Find(GregorianJdn(c.year, c.month, c.day));
        EXPECT_EQ(s.day, 1);
        EXPECT_EQ(s.position, 1);
        EXPECT_EQ(s.year, c.year + kLunarYearOffset);
    }
}

// A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// at the first difference. The leap position is compared only when some year was decoded.
void ExpectSameSearch(const LunarSearch& a, const LunarSearch& b) {
    ASSERT_EQ(a.result, b.result);
    ASSERT_EQ(a.day, b.day);
    ASSERT_EQ(a.position, b.position);
    ASSERT_EQ(a.year, b.year);
    ASSERT_EQ(a.decodedAny, b.decodedAny);
    if (a.decodedAny) {
        ASSERT_EQ(a.leapPosition, b.leapPosition);
    }
}

// The decoded years answer every search as the bytes do: found days, days in no year,
// guesses off the table, the step limit and records that do not join or do not decode.
TEST(DecodedLunarTableValue, SearchesAsTheBytesDo) {
    using test_tables::EncodeTable;
    using test_tables::TestYear;
    const std::vector<TestYear> printed = test_tables::PrintedNewYearTable();
    // The printed table starts at lunar year 4617, so 2004 (4641) is at index 24 and the record
    // moved below is 2005's.
    const std::size_t i2004 = 4641 - 4617;
    std::vector<TestYear> gap = printed, overlap = printed;
    gap[i2004 + 1].firstDay += 10;
    overlap[i2004 + 1].firstDay -= 10;
    // 2004's record with leap field 13, which names no month position.
    std::vector<std::uint8_t> badRecord = test_tables::Header(static_cast<int>(printed.size()), 4617);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::uint32_t record = test_tables::EncodeRecord(printed[i]);
        // The leap field starts at bit 13, where one unit is worth 8192. Adding the difference to
        // 13 replaces the field without touching the month bits below it: 2004 has leap field 2,
        // so it gains 11 units.
        test_tables::PutRecord(badRecord, i == i2004 ? record + 8192u * (13 - static_cast<std::uint32_t>(printed[i].leapField)) : record);
    }
    const std::vector<TestYear> long9000 = test_tables::MeanLunationTable(2636, 9000);

    // Empty bytes mean that name is a shipped file to read. stride is the number of days between
    // probes, and guessMoves shift the starting year away from LunarFirstGuess.
    struct Case { const char* name; std::vector<std::uint8_t> bytes; int stride; std::vector<int> guessMoves; };
    const Case kCases[] = {
        {"date.dat", {}, 1, {0, 1, -1}},
        {"date-utc8.dat", {}, 1, {0, 2, -2}},
        {"gap", EncodeTable(gap), 1, {0, 1, -1, 40}},
        {"overlap", EncodeTable(overlap), 1, {0, 1, -1, -40}},
        {"bad record", badRecord, 1, {0, 3, -3}},
        {"empty", test_tables::Header(0, 4617), 97, {0}},
        {"9000 years", EncodeTable(long9000), 3889, {0, -8500, 8500}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = c.bytes;
        if (bytes.empty()) {
            std::ifstream in(std::string(ORVAN_SOURCE_DIR "/data/") + c.name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::optional<LunarTable> table = LunarTable::View(bytes);
        ASSERT_TRUE(table);
        const DecodedLunarTable decoded(*table);
        LunarYearRecord first, last;
        // With a count of zero the last year lies before the first and nothing decodes, so fixed
        // dates from 1900 to 2100 are searched instead. The bad record sits in the middle of its
        // table, so both ends still decode there.
        const bool any = table->Decode(table->FirstYear(), first) == kOk &&
                         table->Decode(table->FirstYear() + table->YearCount() - 1, last) == kOk;
        // The margin of 800 days is more than two years, so probes also fall well outside the
        // table on both sides.
        const DayNumber from = any ? first.firstDay - 800 : GregorianJdn(1900, 1, 1);
        const DayNumber to = any ? last.nextFirstDay + 800 : GregorianJdn(2100, 1, 1);
        for (DayNumber d = from; d < to; d += c.stride) {
            ASSERT_NO_FATAL_FAILURE(ExpectSameSearch(decoded.Find(d), table->Find(d))) << d;
            for (int move : c.guessMoves) {
                const int guess = LunarFirstGuess(d) + move;
                ASSERT_NO_FATAL_FAILURE(ExpectSameSearch(decoded.Search(d, guess), table->Search(d, guess))) << d;
            }
        }
    }
}

}  // namespace
}  // namespace orvan
