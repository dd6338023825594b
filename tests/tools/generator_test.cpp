// The generator: it rebuilds the committed date.dat byte for byte, follows its meridian,
// and refuses to encode years that would make a broken file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tests/tools/day_number.h"
#include "tools/date_table.h"

namespace {

using namespace orvan::datagen;
using orvan::testing::GregorianDay;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Generator, RebuildsCommittedFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "orvan_date_rebuilt.dat";
    WriteFile(path, EncodeDateFile(ComputeLunarYears(TableRange{})));
    const std::vector<std::uint8_t> rebuilt = ReadBytes(path);
    const std::vector<std::uint8_t> committed = ReadBytes(ORVAN_SOURCE_DIR "/data/date.dat");
    std::filesystem::remove(path);
    ASSERT_EQ(rebuilt.size(), committed.size());
    for (std::size_t i = 0; i < rebuilt.size(); ++i) {
        ASSERT_EQ(rebuilt[i], committed[i]) << "first difference at byte " << i
                                            << ", lunar year " << 2636 + (static_cast<int>(i) - 4) / 3;
    }
}

// The UTC+8 calendar, for the meridian 120 E, from the same program.
TEST(Generator, RebuildsCommittedUtc8File) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "orvan_date_utc8_rebuilt.dat";
    TableRange range;
    range.utcOffsetHours = 8.0;
    WriteFile(path, EncodeDateFile(ComputeLunarYears(range)));
    const std::vector<std::uint8_t> rebuilt = ReadBytes(path);
    std::filesystem::remove(path);
    EXPECT_EQ(rebuilt, ReadBytes(ORVAN_SOURCE_DIR "/data/date-utc8.dat"));
}

TEST(Generator, SameOutputOnAnyNumberOfThreads) {
    TableRange one{7.0, 1900, 1960, 1}, many{7.0, 1900, 1960, 7};
    EXPECT_EQ(EncodeDateFile(ComputeLunarYears(one)), EncodeDateFile(ComputeLunarYears(many)));
}

// New years that differ between the calendars of UTC+7 and UTC+8, as each printed them.
struct MeridianCase { double utcOffset; int year, month, day; };
constexpr MeridianCase kMeridians[] = {
    {7.0, 1968, 1, 29}, {8.0, 1968, 1, 30},
    {7.0, 1985, 1, 21}, {8.0, 1985, 2, 20},
    {7.0, 2007, 2, 17}, {8.0, 2007, 2, 18},
};

TEST(Generator, NewYearFollowsTheMeridian) {
    for (const MeridianCase& c : kMeridians) {
        SCOPED_TRACE(testing::Message() << c.year << " at UTC+" << c.utcOffset);
        const std::vector<LunarYear> years = ComputeLunarYears({c.utcOffset, c.year, c.year, 0});
        ASSERT_EQ(years.size(), 1u);
        EXPECT_EQ(years[0].number, c.year + 2637);
        EXPECT_EQ(years[0].firstDay, GregorianDay(c.year, c.month, c.day));
    }
}

TEST(Generator, RejectsRangesTheFileCannotHold) {
    const TableRange bad[] = {
        {7.0, 2000, 1999, 0},     // empty
        {7.0, -2637, 10, 0},      // lunar year 0: the day formula needs positive numbers
        {7.0, 2000, 30200, 0},    // past a signed 16-bit year number
        {20.0, 2000, 2001, 0},    // no such zone
    };
    for (const TableRange& r : bad) {
        SCOPED_TRACE(r.firstSolarYear);
        EXPECT_THROW(ComputeLunarYears(r), std::runtime_error);
    }
}

// Lunar year 4641 with 30-day positions 1, 3, 5, 7, 8, 10, 12 and the leap month at
// position 3, beginning on 22 January 2004, encodes as D5 4A 46.
LunarYear SampleYear() {
    return {4641, 2453027, {30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29}, 2};
}

TEST(Generator, EncodesRecordLittleEndian) {
    const std::vector<std::uint8_t> bytes = EncodeDateFile({SampleYear()});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 0x00, 0x21, 0x12, 0xD5, 0x4A, 0x46}));
}

TEST(Generator, RefusesYearsThatMakeABrokenFile) {
    struct BadCase { const char* what; std::function<void(std::vector<LunarYear>&)> change; };
    const BadCase cases[] = {
        {"gap between years", [](auto& y) { y[1].firstDay += 1; }},
        {"overlap", [](auto& y) { y[1].firstDay -= 1; }},
        {"year out of sequence", [](auto& y) { y[1].number += 1; }},
        {"offset below 0", [](auto& y) { y.resize(1); y[0].firstDay = NewYearBase(4641) - 1; }},
        {"offset above 145", [](auto& y) { y.resize(1); y[0].firstDay = NewYearBase(4641) + 146; }},
        {"13 months, no leap field", [](auto& y) { y.resize(1); y[0].leapField = 0; }},
        {"12 months with a leap field", [](auto& y) { y[1].leapField = 5; }},
        {"leap field above 12", [](auto& y) { y.resize(1); y[0].leapField = 13; }},
        {"a 31-day month", [](auto& y) { y.resize(1); y[0].monthLengths[4] = 31; }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LunarYear> years{SampleYear(), {4642, 2453027 + 384, {29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 29}, 0}};
        ASSERT_NO_THROW(EncodeDateFile(years));
        c.change(years);
        EXPECT_THROW(EncodeDateFile(years), std::runtime_error);
    }
}

}  // namespace
