/*
 * Checks that solar dates which do not exist are refused, with the field at fault, the accepted
 * range and a readable reason. A table of dates drives CheckSolarDate directly, and a second test
 * fixes the exact wording of the reason. The last test sends one bad date through four conversion
 * paths over a temporary calendar file and expects the same reason from each, with the lunar
 * fields untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/solar_to_lunar.h"
#include "tests/calendar/synthetic_table.h"

namespace orvan {
namespace {

// The cases also fix the order of the checks: year, then month, then day. 40/13/2001 is refused
// for its month, and month 13 in the year below kLowestSolarYear is refused for its year.
struct DateCheckCase {
    int day, month, year;
    const char* field;     // "" when the date exists
    // The range offered depends on the month and year given: 30 February 1500 gets days 1 to 29,
    // 30 February 2023 gets 1 to 28.
    const char* accepted;
};
// Month lengths from printed calendars; 1500 is a Julian leap year, 1900 a Gregorian common one.
// clang-format off
constexpr DateCheckCase kDateChecks[] = {
    {30,  2, 2023, "day",   "a day from 1 to 28 in February 2023"},
    {29,  2, 2023, "day",   "a day from 1 to 28 in February 2023"},
    {28,  2, 2023, "",      ""},
    {29,  2, 2024, "",      ""},
    {29,  2, 1900, "day",   "a day from 1 to 28 in February 1900"},
    {29,  2, 2000, "",      ""},
    {29,  2, 1500, "",      ""},
    {30,  2, 1500, "day",   "a day from 1 to 29 in February 1500"},
    {29,  2, 1582, "day",   "a day from 1 to 28 in February 1582"},
    {29,  2,    0, "",      ""},
    {29,  2,   -1, "day",   "a day from 1 to 28 in February -1"},
    {29,  2,   -4, "",      ""},
    {31,  6, 1990, "day",   "a day from 1 to 30 in June 1990"},
    {30,  6, 1990, "",      ""},
    {31,  4, 2001, "day",   "a day from 1 to 30 in April 2001"},
    {31, 12, 2001, "",      ""},
    { 0,  1, 2001, "day",   "a day from 1 to 31 in January 2001"},
    {-1,  1, 2001, "day",   "a day from 1 to 31 in January 2001"},
    { 1,  0, 2001, "month", "a month from 1 to 12"},
    { 1, 13, 2001, "month", "a month from 1 to 12"},
    {40, 13, 2001, "month", "a month from 1 to 12"},
    { 1,  1, kHighestSolarYear,     "",     ""},
    {31, 12, kLowestSolarYear,      "",     ""},
    { 1,  1, kHighestSolarYear + 1, "year", "a year from -5884201 to 5874897"},
    { 1, 13, kLowestSolarYear - 1,  "year", "a year from -5884201 to 5874897"},
};
// clang-format on

TEST(CheckSolarDate, RefusesDatesThatDoNotExistNamingTheField) {
    for (const DateCheckCase& c : kDateChecks) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year);
        const std::optional<Refusal> r = CheckSolarDate(c.day, c.month, c.year);
        if (std::string(c.field).empty()) {
            // The streamed message is evaluated only when the expectation fails, which is when r
            // holds a refusal, so r is not dereferenced while empty.
            EXPECT_FALSE(r) << r->reason;
            continue;
        }
        // This must be an ASSERT, since the lines below dereference r.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->field, c.field);
        EXPECT_EQ(r->accepted, c.accepted);
        EXPECT_FALSE(r->reason.empty());
    }
}

TEST(CheckSolarDate, ReasonSaysWhichCalendarCountedFebruary) {
    EXPECT_EQ(CheckSolarDate(30, 2, 2023)->reason,
              "there is no 30 February 2023: February 2023 has 28 days (Gregorian calendar)");
    // 1500 divides by 4, so it is a Julian leap year with 29 days in February; the Gregorian rule
    // for centuries would give 28.
    EXPECT_EQ(CheckSolarDate(30, 2, 1500)->reason,
              "there is no 30 February 1500: February 1500 has 29 days (Julian calendar, used before 1583)");
    // June has the same length in both calendars, so the reason names none.
    EXPECT_EQ(CheckSolarDate(31, 6, 1990)->reason, "there is no 31 June 1990: June 1990 has 30 days");
    EXPECT_EQ(CheckSolarDate(1, 13, 1990)->reason, "there is no month 13: months run from 1 to 12");
}

// Every conversion path refuses, leaves the lunar fields as they were and says why once.
TEST(CheckSolarDate, ConversionsRefuseWithoutChangingTheInput) {
    using namespace test_tables;
    const std::filesystem::path dir = FreshTempDir("solar_date_check");
    const std::filesystem::path file = dir / "date.dat";
    // The table covers 2023, so a refusal has to come from the date check. Without that check 30
    // February would run on into March as a day number and could be converted.
    WriteFile(file, EncodeTable(PrintedNewYearTable()));
    CalendarFileCache cache(file);
    cache.Refresh();
    using Path = std::function<ConversionOutcome(ChartInput&, const ReportFn&)>;
    // The plain path's lambda returns a default outcome, so only its message and the lunar fields
    // can be checked.
    const std::vector<std::pair<const char*, Path>> paths = {
        {"detailed", [&](ChartInput& in, const ReportFn& r) { return ConvertSolarToLunarDetailed(in, r, file); }},
        {"plain", [&](ChartInput& in, const ReportFn& r) { ConvertSolarToLunar(in, r, file); return ConversionOutcome{}; }},
        {"cache", [&](ChartInput& in, const ReportFn& r) { return cache.Convert(in, r); }},
        {"as refreshed", [&](ChartInput& in, const ReportFn& r) { return cache.ConvertAsRefreshed(in, r); }},
    };
    for (const auto& [name, convert] : paths) {
        SCOPED_TRACE(name);
        ChartInput in;
        in.solarDay = 30, in.solarMonth = 2, in.solarYear = 2023;
        // Recognisable values are set beforehand, so a path that clears or overwrites a lunar
        // field is noticed.
        in.lunarDay = "7", in.lunarMonth = "3", in.yearStem = "Binh", in.yearBranch = "Ngo";
        std::vector<std::string> messages;
        const ConversionOutcome outcome = convert(in, [&](std::string_view m) { messages.emplace_back(m); });
        // Comparing the whole list catches a second message as well as a missing or different one.
        EXPECT_EQ(messages, std::vector<std::string>{CheckSolarDate(30, 2, 2023)->reason});
        EXPECT_EQ(in.lunarDay, "7");
        EXPECT_EQ(in.lunarMonth, "3");
        EXPECT_EQ(in.yearStem, "Binh");
        EXPECT_EQ(in.yearBranch, "Ngo");
        if (std::string(name) != "plain") {
            ASSERT_TRUE(outcome.refusal);
            EXPECT_EQ(outcome.refusal->field, "day");
            EXPECT_NE(outcome.result, kOk);
        }
    }
    // The directory goes last because the conversions above are given the file inside it.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvan
