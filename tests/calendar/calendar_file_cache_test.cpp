// The cached calendar file of convert --batch: the same outcome as reading the file for
// each date, and a file replaced, removed, spoiled or put back between two dates is seen
// at the next one (or, when the caller says when to look, at the next look). 29 Jan 1968 was Tet in the North (UTC+7) and the last day of the year
// in the South (UTC+8), so the two calendar files give different days.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "calendar/solar_to_lunar.h"

namespace orvan {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = ORVAN_SOURCE_DIR "/data";

struct Converted {
    std::string lunarDay, lunarMonth, year;
    bool loaded;
    std::string loadError;
    bool operator==(const Converted&) const = default;
};

template <typename ConvertFn>
Converted Tet1968(ConvertFn convert) {
    ChartInput input;
    input.solarDay = 29, input.solarMonth = 1, input.solarYear = 1968;
    const ConversionOutcome outcome = convert(input);
    return {input.lunarDay, input.lunarMonth, input.yearStem + " " + input.yearBranch, outcome.tableLoaded, outcome.loadError};
}

TEST(CalendarFileCache, SeesEachChangeOfTheFileAtTheNextDate) {
    const fs::path dir = fs::temp_directory_path() / ("orvan-calendar-cache-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "date.dat";
    CalendarFileCache cache(file);

    struct Step { std::string what; std::string lunarDay; bool loaded; };
    const Step kSteps[] = {
        {"utc7", "1", true}, {"same", "1", true}, {"utc8", "30", true}, {"missing", "-1", false},
        {"garbage", "-1", false}, {"utc7", "1", true},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        if (step.what == "utc7" || step.what == "utc8") {
            // A new file in its place, as an update installs one.
            const fs::path next = dir / "next.dat";
            fs::copy_file(kDataDir / (step.what == "utc7" ? "date.dat" : "date-utc8.dat"), next, fs::copy_options::overwrite_existing);
            fs::rename(next, file);
        } else if (step.what == "missing") {
            fs::remove(file);
        } else if (step.what == "garbage") {
            std::ofstream(file, std::ios::binary) << "not a calendar";
        }
        const Converted cached = Tet1968([&](ChartInput& in) { return cache.Convert(in, nullptr); });
        const Converted fresh = Tet1968([&](ChartInput& in) { return ConvertSolarToLunarDetailed(in, nullptr, file); });
        EXPECT_EQ(cached, fresh);
        EXPECT_EQ(cached.lunarDay, step.lunarDay);
        EXPECT_EQ(cached.loaded, step.loaded);
    }
    fs::remove_all(dir);
}

TEST(CalendarFileCache, ConvertsWithTheFileAsLastLookedAt) {
    const fs::path dir = fs::temp_directory_path() / ("orvan-calendar-look-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "date.dat";
    fs::copy_file(kDataDir / "date.dat", file, fs::copy_options::overwrite_existing);
    CalendarFileCache cache(file);
    const auto asRefreshed = [&] { return Tet1968([&](ChartInput& in) { return cache.ConvertAsRefreshed(in, nullptr); }); };

    // Before any look there is nothing cached: the file is read as it is.
    EXPECT_EQ(asRefreshed().lunarDay, "1");
    cache.Refresh();
    fs::copy_file(kDataDir / "date-utc8.dat", dir / "next.dat", fs::copy_options::overwrite_existing);
    fs::rename(dir / "next.dat", file);
    EXPECT_EQ(asRefreshed().lunarDay, "1");
    cache.Refresh();
    EXPECT_EQ(asRefreshed().lunarDay, "30");
    fs::remove(file);
    EXPECT_EQ(asRefreshed().lunarDay, "30");
    cache.Refresh();
    EXPECT_FALSE(asRefreshed().loaded);
    fs::remove_all(dir);
}

// ConvertToNumbers gives the texts ConvertAsRefreshed writes and leaves the same leap position,
// for every day of 1800-2199 and both ends of the table; where the table does not hold the
// date, or there is no table, it finds nothing and leaves the leap position alone.
TEST(CalendarFileCache, FindsWhatTheConversionWrites) {
    const fs::path dir = fs::temp_directory_path() / ("orvan-calendar-find-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "date.dat";
    fs::copy_file(kDataDir / "date.dat", file, fs::copy_options::overwrite_existing);
    CalendarFileCache cache(file);
    LunarNumbers numbers;
    EXPECT_FALSE(cache.ConvertToNumbers(29, 1, 1968, numbers)) << "nothing is cached before the first look";
    cache.Refresh();

    struct Span { int fromYear, toYear; };
    for (const Span span : {Span{1800, 2199}, Span{-2, 1}, Span{2984, 2993}}) {
        for (int year = span.fromYear; year <= span.toYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; !CheckSolarDate(day, month, year); ++day) {
                    SCOPED_TRACE(testing::Message() << day << "/" << month << "/" << year);
                    const int leapBefore = LeapMonthPosition();
                    const bool found = cache.ConvertToNumbers(day, month, year, numbers);
                    const int leapFound = LeapMonthPosition();
                    SetLeapMonthPosition(leapBefore);
                    ChartInput input;
                    input.solarDay = day, input.solarMonth = month, input.solarYear = year;
                    const ConversionOutcome outcome = cache.ConvertAsRefreshed(input, nullptr);
                    ASSERT_EQ(found, outcome.result == kOk);
                    if (!found) {
                        ASSERT_EQ(leapFound, leapBefore);
                        continue;
                    }
                    ASSERT_EQ(std::to_string(numbers.day), input.lunarDay);
                    ASSERT_EQ(std::to_string(numbers.month), input.lunarMonth);
                    ASSERT_EQ(numbers.leapMonth != 0, outcome.leapMonth);
                    ASSERT_EQ(kStemNames[static_cast<std::size_t>(numbers.stem)], input.yearStem);
                    ASSERT_EQ(kBranchNames[static_cast<std::size_t>(numbers.branch)], input.yearBranch);
                    ASSERT_EQ(leapFound, LeapMonthPosition());
                }
            }
        }
    }
    std::ofstream(file, std::ios::binary) << "not a calendar";
    cache.Refresh();
    EXPECT_FALSE(cache.ConvertToNumbers(29, 1, 1968, numbers));
    fs::remove(file);
    cache.Refresh();
    EXPECT_FALSE(cache.ConvertToNumbers(29, 1, 1968, numbers));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvan
