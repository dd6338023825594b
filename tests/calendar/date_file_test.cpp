// The shipped calendar file under the search: every day of it survives
// DayNumber -> lunar date -> DayNumber, and every date the window accepts is found.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "calendar/lunar_calendar.h"
#include "tests/calendar/synthetic_table.h"

namespace orvan {
namespace {

constexpr auto kL = CalendarKind::Lunar;

std::vector<std::uint8_t> ReadShippedFile() {
    std::ifstream in(ORVAN_SOURCE_DIR "/data/date.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = ReadShippedFile();
        if (bytes_.empty()) GTEST_SKIP() << "data/date.dat is not there";
        ASSERT_TRUE(InstallTable(bytes_));
        yearCount_ = bytes_[0] | bytes_[1] << 8;
        firstYear_ = bytes_[2] | bytes_[3] << 8;
    }
    void TearDown() override { UninstallTable(); }

    std::vector<std::uint8_t> bytes_;
    int yearCount_ = 0;
    int firstYear_ = 0;
};

TEST_F(DateFileTest, EveryDayOfTheTableRoundTrips) {
    YearLayout first, last;
    ASSERT_EQ(LunarYearLayout(firstYear_, first), kOk);
    ASSERT_EQ(LunarYearLayout(firstYear_ + yearCount_ - 1, last), kOk);
    long found = 0;
    for (DayNumber d = first.firstDay; d < last.nextFirstDay; ++d) {
        int day = 0, month = 0, year = 0;
        // Days of the last few years are out of reach: their first guess passes the end.
        if (DayNumberToDate(d, kL, day, month, year) != kOk) {
            ASSERT_GE(year, firstYear_ + yearCount_) << d;
            continue;
        }
        ASSERT_EQ(DateToDayNumber(day, month, year, kL), d) << d;
        ++found;
    }
    EXPECT_GT(found, 2980L * 365);
}

// Solar years 0 to 2985, Julian before 1583 and Gregorian from then on, all convert, and
// consecutive days are consecutive lunar dates.
TEST_F(DateFileTest, EveryDateTheWindowAcceptsIsFound) {
    const DayNumber from = test_tables::JulianJdn(0, 1, 1);
    const DayNumber to = test_tables::GregorianJdn(2985, 12, 31);
    int lastDay = 0, lastMonth = 0, lastYear = 0;
    for (DayNumber d = from; d <= to; ++d) {
        int day = 0, month = 0, year = 0;
        ASSERT_EQ(DayNumberToDate(d, kL, day, month, year), kOk) << d;
        if (d != from && day != lastDay + 1) {
            ASSERT_EQ(day, 1) << d;
            ASSERT_TRUE(month == lastMonth + 1 || (month == 1 && year == lastYear + 1)) << d;
        }
        lastDay = day, lastMonth = month, lastYear = year;
    }
}

}  // namespace
}  // namespace orvan
