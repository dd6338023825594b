// The committed date.dat, decoded here on its own, against the Vietnamese calendar as
// printed and against properties every lunar year of the table must have.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/tools/day_number.h"

namespace {

using orvan::testing::GregorianDay;

struct Record {
    int number;
    std::int32_t firstDay;
    int leapField;
    int newYearOffset;
    int monthCount;
    int length;  // days
};

struct DateFile {
    int yearCount = 0;
    int firstYear = 0;
    std::size_t size = 0;
    std::vector<Record> records;

    const Record& Year(int solarYear) const {
        return records.at(static_cast<std::size_t>(solarYear + 2637 - firstYear));
    }
};

DateFile ReadDateFile() {
    std::ifstream in(ORVAN_SOURCE_DIR "/data/date.dat", std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DateFile f;
    f.size = b.size();
    if (b.size() < 4) return f;
    f.yearCount = static_cast<std::int16_t>(b[0] | b[1] << 8);
    f.firstYear = static_cast<std::int16_t>(b[2] | b[3] << 8);
    for (int k = 0; k < f.yearCount && 4 + 3 * static_cast<std::size_t>(k) + 3 <= b.size(); ++k) {
        const std::size_t at = 4 + 3 * static_cast<std::size_t>(k);
        const int v = b[at] | b[at + 1] << 8 | b[at + 2] << 16;
        Record r{};
        r.number = f.firstYear + k;
        r.leapField = (v / 8192) % 14;
        r.newYearOffset = v / 114688;
        r.firstDay = 757862 + 365 * r.number + r.number / 4 + r.newYearOffset;
        r.monthCount = r.leapField == 0 ? 12 : 13;
        for (int j = 0; j < r.monthCount; ++j) r.length += (v >> j & 1) ? 30 : 29;
        f.records.push_back(r);
    }
    return f;
}

const DateFile& File() {
    static const DateFile file = ReadDateFile();
    return file;
}

TEST(DateFile, HeaderAndCoverage) {
    const DateFile& f = File();
    EXPECT_EQ(f.firstYear, 2636);
    EXPECT_EQ(f.yearCount, 2992);
    ASSERT_EQ(f.size, 4 + 3 * static_cast<std::size_t>(f.yearCount));
    ASSERT_EQ(f.records.size(), 2992u);
    // New years of solar years -1 to 2990.
    EXPECT_GE(f.records.front().firstDay, GregorianDay(-1, 1, 1));
    EXPECT_LT(f.records.front().firstDay, GregorianDay(-1, 3, 1));
    EXPECT_GE(f.records.back().firstDay, GregorianDay(2990, 1, 1));
    EXPECT_LT(f.records.back().firstDay, GregorianDay(2990, 3, 1));
    // Every day of solar years 0 to 2985 lies in the table, and so does the search's
    // first guess for it: the walk down from the guess stays inside the table.
    const std::int32_t firstDate = 1721058;  // 1 January 0, Julian
    const std::int32_t lastDate = GregorianDay(2985, 12, 31);
    EXPECT_LE(f.records.front().firstDay, firstDate);
    EXPECT_GT(f.records.back().firstDay + f.records.back().length, lastDate);
    for (const std::int32_t d : {firstDate, lastDate}) {
        const int guess = (d - 757862) / 365;
        EXPECT_GE(guess, f.firstYear) << d;
        EXPECT_LT(guess, f.firstYear + f.yearCount) << d;
    }
}

// Solar date of day 1, month 1, as printed. 1968 is the date of the UTC+7 calendar of the
// North (the South, on UTC+8, kept 30 January); 1985 and 2007 differ from the UTC+8
// calendar (20 February 1985, 18 February 2007).
struct NewYearCase { int year, month, day; };
constexpr NewYearCase kNewYears[] = {
    {1968, 1, 29}, {1985, 1, 21},
    {2000, 2,  5}, {2001, 1, 24}, {2002, 2, 12}, {2003, 2,  1}, {2004, 1, 22}, {2005, 2,  9},
    {2006, 1, 29}, {2007, 2, 17}, {2008, 2,  7}, {2009, 1, 26}, {2010, 2, 14}, {2011, 2,  3},
    {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31}, {2015, 2, 19}, {2016, 2,  8}, {2017, 1, 28},
    {2018, 2, 16}, {2019, 2,  5}, {2020, 1, 25}, {2021, 2, 12}, {2022, 2,  1}, {2023, 1, 22},
    {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17},
};

TEST(DateFile, NewYearMatchesPrintedCalendar) {
    for (const NewYearCase& c : kNewYears) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(File().Year(c.year).firstDay, GregorianDay(c.year, c.month, c.day));
    }
}

// The month each year's leap month repeats, 0 for a year of twelve months.
struct LeapCase { int year, repeats; };
constexpr LeapCase kLeapMonths[] = {
    {2000, 0}, {2001, 4}, {2002, 0}, {2003, 0}, {2004, 2}, {2005, 0}, {2006, 7}, {2007, 0}, {2008, 0},
    {2009, 5}, {2010, 0}, {2011, 0}, {2012, 4}, {2013, 0}, {2014, 9}, {2015, 0}, {2016, 0}, {2017, 6},
    {2018, 0}, {2019, 0}, {2020, 4}, {2021, 0}, {2022, 0}, {2023, 2}, {2024, 0}, {2025, 6}, {2026, 0},
};

TEST(DateFile, LeapMonthsMatchPrintedCalendar) {
    for (const LeapCase& c : kLeapMonths) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(File().Year(c.year).leapField, c.repeats);
    }
}

TEST(DateFile, EveryYearIsALunarYear) {
    const std::vector<Record>& r = File().records;
    for (std::size_t k = 0; k < r.size(); ++k) {
        SCOPED_TRACE(r[k].number);
        EXPECT_LE(r[k].leapField, 12);
        EXPECT_LE(r[k].newYearOffset, 145);
        // Twelve lunations make 353 to 355 days, thirteen 383 to 385.
        const int base = r[k].monthCount == 12 ? 353 : 383;
        EXPECT_GE(r[k].length, base);
        EXPECT_LE(r[k].length, base + 2);
        if (k + 1 < r.size()) {
            EXPECT_EQ(r[k].firstDay + r[k].length, r[k + 1].firstDay) << "records do not join";
        }
    }
}

// Over three thousand years the table keeps step with the moon and the seasons: its mean
// month is the synodic month and its mean year the tropical year.
TEST(DateFile, MeanMonthAndYear) {
    const std::vector<Record>& r = File().records;
    int months = 0;
    for (const Record& y : r) months += y.monthCount;
    const double days = r.back().firstDay + r.back().length - r.front().firstDay;
    EXPECT_NEAR(days / months, 29.530589, 30.0 / months);
    const double years = static_cast<double>(r.size() - 1);
    EXPECT_NEAR((r.back().firstDay - r.front().firstDay) / years, 365.2422, 30.0 / years);
}

}  // namespace
