#include "calendar/solar_to_lunar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/calendar/synthetic_table.h"

namespace orvan {
namespace {

using namespace test_tables;

struct Lunar { std::string day, month, stem, branch; };

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = dir_ / "date.dat";
        WriteFile(file_, EncodeTable(PrintedNewYearTable()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Lunar Convert(int year, int month, int day) {
        ChartInput in;
        in.solarDay = day;
        in.solarMonth = month;
        in.solarYear = year;
        ConvertSolarToLunar(in, [this](std::string_view m) { messages_.emplace_back(m); }, file_);
        return {in.lunarDay, in.lunarMonth, in.yearStem, in.yearBranch};
    }
    // 2005 has no leap month: after this the leap position is 0.
    void ClearLeapPosition() { ASSERT_EQ(Convert(2005, 6, 1).day, "24"); }

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::vector<std::string> messages_;
};

void ExpectLunar(const Lunar& got, const Lunar& want) {
    EXPECT_EQ(got.day, want.day);
    EXPECT_EQ(got.month, want.month);
    EXPECT_EQ(got.stem, want.stem);
    EXPECT_EQ(got.branch, want.branch);
}

struct DateCase { int year, month, day; Lunar want; };
// clang-format off
const DateCase kDates[] = {
    {2004, 1, 22, {"1",  "1",  "Giap", "Than"}},
    {2004, 1, 21, {"29", "12", "Qui",  "Mui" }},
    {1984, 2,  2, {"1",  "1",  "Giap", "Ti"  }},
    {1996, 2, 19, {"1",  "1",  "Binh", "Ti"  }},
    {2008, 2,  7, {"1",  "1",  "Mau",  "Ti"  }},
    {1985, 1, 21, {"1",  "1",  "At",   "Suu" }},
    {2025, 1, 29, {"1",  "1",  "At",   "Ty"  }},
    // 2012 repeats month 4 (leap position 5); the table's months start 2012-04-21,
    // 2012-05-20 (the leap month) and 2012-06-19.
    {2012, 4, 21, {"1",  "4",  "Nham", "Thin"}},
    {2012, 5, 20, {"1",  "4",  "Nham", "Thin"}},
    {2012, 6, 18, {"30", "4",  "Nham", "Thin"}},
    {2012, 6, 19, {"1",  "5",  "Nham", "Thin"}},
};
// clang-format on

TEST_F(ConvertTest, KnownDates) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        ExpectLunar(Convert(c.year, c.month, c.day), c.want);
    }
    EXPECT_TRUE(messages_.empty());
}

// The day count underneath still runs past a month's end; the conversion refuses such a
// date instead of giving the lunar date of the day it runs on to.
TEST_F(ConvertTest, DaysPastTheMonthAreRefusedThoughDayNumbersRunOn) {
    struct RunOn { int month, day, sameAsMonth, sameAsDay; };
    constexpr RunOn kCases[] = {{4, 31, 5, 1}, {2, 30, 3, 1}, {2, 31, 3, 2}, {1, 0, 12, 31}};
    for (const RunOn& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month);
        const int year = c.day == 0 ? 2003 : 2004;
        EXPECT_EQ(DateToDayNumber(c.day, c.month, 2004, CalendarKind::Gregorian),
                  DateToDayNumber(c.sameAsDay, c.sameAsMonth, year, CalendarKind::Gregorian));
        messages_.clear();
        ExpectLunar(Convert(2004, c.month, c.day), {"1", "1", "Giap", "Ti"});
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].starts_with("there is no ")) << messages_[0];
    }
}

// Solar year 0 lies before the table and its first guess too: the search stops at the guess.
TEST_F(ConvertTest, SolarYearZeroStopsAtTheGuess) {
    ASSERT_EQ(Convert(2012, 5, 20).month, "4");  // leaves leap position 5
    ExpectLunar(Convert(0, 1, 1), {"-1", "1", "Tan", "Dau"});
    // The old leap position still lowers a month at or after it; the June guess is 2639.
    ExpectLunar(Convert(0, 6, 1), {"-1", "5", "Nham", "Tuat"});
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConvertTest, MissingFileIsReportedOnceAndConvertsWithoutATable) {
    ClearLeapPosition();
    std::filesystem::remove(file_);
    ExpectLunar(Convert(2000, 1, 1), {"-1", "1", "Qui", "Mui"});  // first guess 4640
    EXPECT_EQ(messages_, std::vector<std::string>{"Calendar data not loaded"});
}

TEST_F(ConvertTest, RemovingTheFileAfterASuccess) {
    ExpectLunar(Convert(2004, 1, 22), {"1", "1", "Giap", "Than"});
    std::filesystem::remove(file_);
    EXPECT_EQ(Convert(2004, 1, 22).day, "-1");
    EXPECT_EQ(messages_.size(), 1u);
}

// Each conversion reads the file again: a table rewritten between two is the one used.
TEST_F(ConvertTest, EachConversionReadsTheFile) {
    EXPECT_EQ(Convert(2004, 1, 22).day, "1");
    WriteFile(file_, Header(0, 4617));  // consistent, but holds no year
    EXPECT_EQ(Convert(2004, 1, 22).day, "-1");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConvertTest, UnusableFilesCountAsNotLoaded) {
    std::vector<std::uint8_t> fewer = EncodeTable(PrintedNewYearTable());
    fewer[0] = 60;  // more records than the file holds
    std::vector<std::uint8_t> negative = EncodeTable(PrintedNewYearTable());
    negative[1] = 0x80;
    struct BadFile { const char* what; std::vector<std::uint8_t> bytes; };
    const BadFile kCases[] = {{"empty", {}}, {"header cut", {3, 0}}, {"fewer records", fewer}, {"negative count", negative}};
    for (const BadFile& c : kCases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        WriteFile(file_, c.bytes);
        EXPECT_EQ(Convert(2004, 1, 22).day, "-1");
        EXPECT_EQ(messages_.size(), 1u);
    }
    std::filesystem::remove(file_);
    std::filesystem::create_directory(file_);  // a directory opens but does not read
    messages_.clear();
    EXPECT_EQ(Convert(2004, 1, 22).day, "-1");
    EXPECT_EQ(messages_.size(), 1u);
}

// Julian up to 1582, Gregorian from 1583, on a table that reaches back that far.
TEST_F(ConvertTest, CalendarChangesIn1583) {
    const std::vector<TestYear> years = MeanLunationTable(2636, 3000);
    WriteFile(file_, EncodeTable(years));
    struct KindCase { int year, month, day; DayNumber d; };
    const KindCase kCases[] = {
        {1582, 10, 15, JulianJdn(1582, 10, 15)},
        {1582, 12, 31, JulianJdn(1582, 12, 31)},
        {1583, 1, 1, GregorianJdn(1583, 1, 1)},
    };
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(Convert(c.year, c.month, c.day).day, std::to_string(FindInYears(years, c.d).day));
    }
    EXPECT_NE(Convert(1582, 10, 15).day, std::to_string(FindInYears(years, GregorianJdn(1582, 10, 15)).day));
}

// Early January of solar year 0 lies in the lunar year that began in year -1: its names
// are those of remainder 59, not whatever the fields held before.
TEST_F(ConvertTest, YearBeforeTheCycleOriginGetsItsOwnNames) {
    const std::vector<TestYear> years = MeanLunationTable(2636, 3000);
    WriteFile(file_, EncodeTable(years));
    ASSERT_EQ(FindInYears(years, JulianJdn(0, 1, 1)).lunarYear, 2636);
    ChartInput in;
    in.yearStem = "Binh";
    in.yearBranch = "Ngo";
    const ConversionOutcome outcome = ConvertSolarToLunarDetailed(in, nullptr, file_);
    EXPECT_EQ(outcome.result, kOk);
    EXPECT_EQ(in.yearStem, "Ky");
    EXPECT_EQ(in.yearBranch, "Mui");
}

// Sixty consecutive years give the sixty pairs of the cycle, each accepted by the chart.
TEST_F(ConvertTest, EveryYearPairIsAcceptedByTheChart) {
    WriteFile(file_, EncodeTable(MeanLunationTable(2636, 3000)));
    std::set<std::pair<std::string, std::string>> pairs;
    for (int year = 1900; year < 1960; ++year) {
        ChartInput in;
        in.solarDay = 1, in.solarMonth = 7, in.solarYear = year;
        ConvertSolarToLunar(in, nullptr, file_);
        pairs.emplace(in.yearStem, in.yearBranch);
        ChartSheet sheet;
        EXPECT_EQ(BuildChart(in, sheet), ChartResult::Accepted) << in.yearStem << " " << in.yearBranch;
    }
    EXPECT_EQ(pairs.size(), 60u);
}

TEST_F(ConvertTest, OnlyTheFourLunarFieldsChange) {
    ChartInput in;
    in.name = "x";
    in.sex = "Nu";
    in.hour = "03:00 - 04:59 (Dan)";
    in.solarDay = 22, in.solarMonth = 1, in.solarYear = 2004;
    const ConversionOutcome outcome = ConvertSolarToLunarDetailed(in, nullptr, file_);
    EXPECT_EQ(outcome.result, kOk);
    EXPECT_TRUE(outcome.tableLoaded);
    EXPECT_FALSE(outcome.leapMonth);
    EXPECT_EQ(outcome.lunarYear, 4641);
    EXPECT_EQ(in.name, "x");
    EXPECT_EQ(in.sex, "Nu");
    EXPECT_EQ(in.hour, "03:00 - 04:59 (Dan)");
    EXPECT_EQ(in.solarDay, 22);
    EXPECT_EQ(in.solarMonth, 1);
    EXPECT_EQ(in.solarYear, 2004);
}

TEST_F(ConvertTest, OutcomeMarksOnlyTheLeapMonth) {
    struct LeapCase { int month, day; bool leap; };
    constexpr LeapCase kCases[] = {{4, 21, false}, {5, 20, true}, {6, 18, true}, {6, 19, false}};
    for (const LeapCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month);
        ChartInput in;
        in.solarDay = c.day, in.solarMonth = c.month, in.solarYear = 2012;
        EXPECT_EQ(ConvertSolarToLunarDetailed(in, nullptr, file_).leapMonth, c.leap);
    }
    // A failed search is no leap month, whatever position the month field holds.
    ChartInput in;
    in.solarDay = 1, in.solarMonth = 5, in.solarYear = 0;
    EXPECT_FALSE(ConvertSolarToLunarDetailed(in, nullptr, file_).leapMonth);
}

}  // namespace
}  // namespace orvan
