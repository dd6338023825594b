// The birth moment against the facts it must reproduce: Tet 1968 in the North and the
// South, the South's UTC+8 clocks, daylight saving abroad, the late Ti hour, leap months,
// clock changes and the dates that do not exist.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "birth/birth_moment.h"
#include "calendar/lunar_table_file.h"

namespace orvan {
namespace {

BirthResolver& Resolver() {
    static BirthResolver resolver = [] {
        std::string reason;
        std::optional<LunarTable> utc7 = ReadLunarTableFile(ORVAN_SOURCE_DIR "/data/date.dat", reason);
        std::optional<LunarTable> utc8 = ReadLunarTableFile(ORVAN_SOURCE_DIR "/data/date-utc8.dat", reason);
        EXPECT_TRUE(utc7 && utc8) << reason;
        return BirthResolver(BirthCalendars{*utc7, *utc8});
    }();
    return resolver;
}

BirthRequest Moment(int y, int mo, int d, int h, int mi, std::string place) {
    BirthRequest r;
    r.year = y, r.month = mo, r.day = d, r.hour = h, r.minute = mi;
    r.place = std::move(place);
    return r;
}

BirthResult Resolved(const BirthRequest& r) {
    std::string error;
    const std::optional<BirthResult> result = Resolver().Resolve(r, error);
    EXPECT_TRUE(result) << error;
    return result.value_or(BirthResult{});
}

std::string Text(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// Tet Mau Than fell on 29 Jan 1968 in the North (UTC+7) and on 30 Jan in the South (UTC+8).
struct TetCase { const char* place; int day; const char* lunarDay; const char* lunarMonth; const char* year; int calendar; };
constexpr TetCase kTet1968[] = {
    {"Hà Nội",   29, "1",  "1",  "Mau Than", 7},
    {"Sài Gòn",  29, "30", "12", "Dinh Mui", 8},
    {"Sài Gòn",  30, "1",  "1",  "Mau Than", 8},
    {"Huế",      29, "30", "12", "Dinh Mui", 8},   // south of the 17th parallel
    {"Vinh Linh", 29, "1", "1",  "Mau Than", 7},   // Ho Xa, north of the Ben Hai river
    {"Paris",    29, "1",  "1",  "Mau Than", 7},   // abroad: the Vietnamese calendar
};

TEST(BirthMoment, Tet1968NorthAndSouth) {
    for (const TetCase& c : kTet1968) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.day));
        const BirthResult r = Resolved(Moment(1968, 1, c.day, 12, 0, c.place));
        EXPECT_EQ(r.lunarDay, c.lunarDay);
        EXPECT_EQ(r.lunarMonth, c.lunarMonth);
        EXPECT_EQ(r.yearStem + " " + r.yearBranch, c.year);
        EXPECT_EQ(r.calendarUtcOffset, c.calendar);
    }
}

// The printed calendar turns on 1 Jan 1968 (UTC+8 before, everywhere) and, in the South,
// on 13 Jun 1975; vn and cn ignore both.
struct CalendarCase { const char* place; int y, m, d; CalendarRule rule; int calendar; };
constexpr CalendarCase kCalendars[] = {
    {"Hanoi",  1967, 12, 31, CalendarRule::Printed, 8},
    {"Hanoi",  1968,  1,  1, CalendarRule::Printed, 7},
    {"Saigon", 1975,  6, 12, CalendarRule::Printed, 8},
    {"Saigon", 1975,  6, 13, CalendarRule::Printed, 7},
    {"Paris",  1967, 12, 31, CalendarRule::Printed, 8},
    {"Saigon", 1970,  3, 12, CalendarRule::Vn,      7},
    {"Hanoi",  2024,  2, 10, CalendarRule::Cn,      8},
};

TEST(BirthMoment, PrintedCalendarByDateAndRegion) {
    for (const CalendarCase& c : kCalendars) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        BirthRequest r = Moment(c.y, c.m, c.d, 12, 0, c.place);
        r.calendar = c.rule;
        EXPECT_EQ(Resolved(r).calendarUtcOffset, c.calendar);
    }
}

// 07:30 on Saigon's clocks in 1970 (UTC+8) is 06:30 on Vietnam's standard time: Mao, not
// Thin. True solar time at 106.70 E in mid-March is about ten minutes behind local mean time.
struct BasisCase { HourBasis basis; Branch hour; const char* item; };
constexpr BasisCase kSaigon1970[] = {
    {HourBasis::Standard, Branch::Mao,  "05:00 - 06:59 (Mao)"},
    {HourBasis::Clock,    Branch::Thin, "07:00 - 08:59 (Thin)"},
    {HourBasis::Solar,    Branch::Mao,  "05:00 - 06:59 (Mao)"},
};

TEST(BirthMoment, SaigonInTheUtc8EraOnEachHourBasis) {
    for (const BasisCase& c : kSaigon1970) {
        SCOPED_TRACE(static_cast<int>(c.basis));
        BirthRequest req = Moment(1970, 3, 12, 7, 30, "Sai Gon");
        req.hourBasis = c.basis;
        const BirthResult r = Resolved(req);
        EXPECT_EQ(r.hourBranch, c.hour);
        EXPECT_EQ(r.hour, c.item);
        EXPECT_EQ(r.clockOffsetMinutes, 480);
        EXPECT_EQ(Text(r.clock), "1970-03-12 07:30");
        EXPECT_EQ(Text(r.standard), "1970-03-12 06:30");
        EXPECT_GE(Text(r.solar), "1970-03-12 06:25");
        EXPECT_LE(Text(r.solar), "1970-03-12 06:28");
        ASSERT_EQ(r.warnings.size(), 1u);  // the clock's hour differs
        EXPECT_NE(r.warnings[0].find("different hours"), std::string::npos);
    }
    const BirthResult r = Resolved(Moment(1970, 3, 12, 7, 30, "Saigon"));
    ASSERT_GE(r.steps.size(), 3u);
    EXPECT_EQ(r.steps[0], "clocks in Thành phố Hồ Chí Minh on 12 Mar 1970: UTC+8");
    EXPECT_EQ(r.steps[1], "standard time 06:30: the Mao hour");
    EXPECT_EQ(r.steps[2], "calendar as printed in the South: UTC+8");
}

TEST(BirthMoment, ParisSummerTakesDaylightSavingOut) {
    const BirthResult r = Resolved(Moment(1980, 7, 1, 14, 30, "Paris"));
    EXPECT_EQ(r.clockOffsetMinutes, 120);
    EXPECT_EQ(Text(r.standard), "1980-07-01 13:30");  // UTC+1
    EXPECT_EQ(r.hourBranch, Branch::Mui);
    EXPECT_NE(r.steps[0].find("daylight saving"), std::string::npos) << r.steps[0];
}

// Past the last change a zoneinfo file lists (2037), its rule carries summer time on.
TEST(BirthMoment, SummerTimeGoesOnAfter2037) {
    struct Late { int year; const char* place; int offsetMinutes; const char* standard; };
    const Late kCases[] = {
        {2040, "Paris", 120, "2040-07-01 13:30"},
        {2061, "Paris", 120, "2061-07-01 13:30"},
        {2040, "New York", -240, "2040-07-01 13:30"},
        {2040, "Sydney", 600, "2040-07-01 14:30"},  // its winter
    };
    for (const Late& c : kCases) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.year));
        const BirthResult r = Resolved(Moment(c.year, 7, 1, 14, 30, c.place));
        EXPECT_EQ(r.clockOffsetMinutes, c.offsetMinutes);
        EXPECT_EQ(Text(r.standard), c.standard);
    }
}

// The standard offset abroad is the zone line's own (tzdata.zi), not the nearest offset
// without daylight saving: CET in occupied Paris, WET in Paris from 25 Aug 1944 to 16 Sep
// 1945, GMT under London's double summer time, and BST as London's standard of 1968-71.
struct WarCase { const char* place; int y, m, d; int offsetMinutes; const char* standard; };
constexpr WarCase kWarTime[] = {
    {"Paris",  1941,  1, 15, 120, "1941-01-15 11:00"},  // summer time all winter, standard CET
    {"Paris",  1943,  7,  1, 120, "1943-07-01 11:00"},
    {"Paris",  1944, 12,  1,  60, "1944-12-01 11:00"},  // WEST, standard WET
    {"Paris",  1945,  7,  1, 120, "1945-07-01 10:00"},  // double summer time on WET
    {"Paris",  1945, 12,  1,  60, "1945-12-01 12:00"},  // CET again
    {"London", 1943,  7,  1, 120, "1943-07-01 10:00"},  // BDST
    {"London", 1943,  1, 15,  60, "1943-01-15 11:00"},  // BST kept in winter
    {"London", 1969,  7,  1,  60, "1969-07-01 12:00"},  // British Standard Time
};

TEST(BirthMoment, WarTimeStandardOffsetsAbroad) {
    for (const WarCase& c : kWarTime) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.y) + "-" + std::to_string(c.m));
        const BirthResult r = Resolved(Moment(c.y, c.m, c.d, 12, 0, c.place));
        EXPECT_EQ(r.clockOffsetMinutes, c.offsetMinutes);
        EXPECT_EQ(Text(r.standard), c.standard);
        for (const std::string& w : r.warnings) EXPECT_EQ(w.find("guess"), std::string::npos) << w;
    }
}

// A point given by coordinates is in Vietnam when the nearest row of the place table is:
// Ha Noi under Bangkok's zone keeps UTC+7 standard time while Bangkok's clocks ran at
// 6:42:04; Bangkok and Vientiane stay abroad on their zone lines. Links name their zone.
struct PointCase { double latitude, longitude; const char* zone; int y, m, d, h, mi; const char* standard; int calendar; };
constexpr PointCase kPoints[] = {
    {21.0245, 105.8412, "Asia/Bangkok",   1915, 6,  1, 12,  0, "1915-06-01 12:17", 8},
    {13.7540, 100.5014, "Asia/Bangkok",   1915, 6,  1, 12,  0, "1915-06-01 12:00", 8},
    {17.9667, 102.6000, "Asia/Vientiane", 1950, 6,  1, 12,  0, "1950-06-01 12:00", 8},
    {10.7800, 106.7000, "Asia/Saigon",    1970, 3, 12,  7, 30, "1970-03-12 06:30", 8},  // the South
    {21.0245, 105.8412, "Asia/Hanoi",     1970, 3, 12,  7, 30, "1970-03-12 07:30", 7},  // the North
};

TEST(BirthMoment, PointsInVietnamByTheNearestPlace) {
    for (const PointCase& c : kPoints) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.latitude));
        BirthRequest r = Moment(c.y, c.m, c.d, c.h, c.mi, "");
        r.latitude = c.latitude, r.longitude = c.longitude, r.zone = c.zone;
        const BirthResult out = Resolved(r);
        EXPECT_EQ(Text(out.standard), c.standard);
        EXPECT_EQ(out.calendarUtcOffset, c.calendar);
    }
}

// Without tzdata.zi the standard offset is the old guess, and the warnings say so.
TEST(BirthMoment, WithoutZoneLinesTheStandardOffsetIsAGuess) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvan-no-zone-lines";
    std::filesystem::create_directories(dir / "Europe");
    std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Paris", dir / "Europe/Paris",
                               std::filesystem::copy_options::overwrite_existing);
    const char* before = std::getenv("TZDIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("TZDIR", dir.c_str(), 1);
    std::string reason;
    BirthResolver resolver(*ReadBirthCalendars(ORVAN_SOURCE_DIR "/data/date.dat",
                                               ORVAN_SOURCE_DIR "/data/date-utc8.dat", reason));
    if (before != nullptr) setenv("TZDIR", saved.c_str(), 1); else unsetenv("TZDIR");
    std::string error;
    const std::optional<BirthResult> r = resolver.Resolve(Moment(1980, 7, 1, 14, 30, "Paris"), error);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(Text(r->standard), "1980-07-01 13:30");
    ASSERT_FALSE(r->warnings.empty());
    EXPECT_EQ(r->warnings[0], "the time-zone database gives no standard offsets (" + (dir / "tzdata.zi").string() +
                                  ": No such file or directory); UTC+1 is a guess: the nearest "
                                  "offset without daylight saving");
}

// "Now": the clocks at the place at a UTC instant, whatever the machine's zone.
TEST(BirthMoment, AnInstantReadsTheClocksOfThePlace) {
    struct NowCase { const char* place; Seconds utc; const char* clock; int offsetMinutes; };
    const NowCase cases[] = {
        {"Hà Nội",   1704067200, "2024-01-01 07:00", 420},   // 2024-01-01 00:00 UTC
        {"New York", 1719835200, "2024-07-01 08:00", -240},  // 2024-07-01 12:00 UTC, summer time
        {"Paris",    846379800,  "1996-10-27 02:30", 60},    // the second 02:30 of that night
    };
    for (const NowCase& c : cases) {
        SCOPED_TRACE(c.place);
        BirthRequest r = Moment(1, 1, 1, 0, 0, c.place);  // the date and time are not read
        r.instant = c.utc;
        const BirthResult out = Resolved(r);
        EXPECT_EQ(Text(out.clock), c.clock);
        EXPECT_EQ(out.clockOffsetMinutes, c.offsetMinutes);
        const Outcome<LocalTime> clock = Resolver().ClockAt(r, c.utc);
        ASSERT_TRUE(clock) << clock.refusal().reason;
        EXPECT_EQ(Text(*clock), c.clock);
    }
    BirthRequest nowhere = Moment(1, 1, 1, 0, 0, "Atlantis");
    EXPECT_FALSE(Resolver().ClockAt(nowhere, 0));
}

// 23:30 on 9 Feb 2024, the eve of Tet Giap Thin.
TEST(BirthMoment, LateTiOnBothRules) {
    BirthRequest req = Moment(2024, 2, 9, 23, 30, "Hà Nội");
    const BirthResult next = Resolved(req);
    EXPECT_EQ(next.hourBranch, Branch::Ti);
    EXPECT_EQ(next.hour, "23:00 - 0:59 (Ti)");
    EXPECT_EQ(next.lunarDay + "/" + next.lunarMonth + " " + next.yearStem + " " + next.yearBranch, "1/1 Giap Thin");
    req.lateTi = LateTi::SameDay;
    const BirthResult same = Resolved(req);
    EXPECT_EQ(same.hourBranch, Branch::Ti);
    EXPECT_EQ(same.lunarDay + "/" + same.lunarMonth + " " + same.yearStem + " " + same.yearBranch, "30/12 Qui Mao");
    // 00:30 is the early Ti of its own day under either rule.
    req = Moment(2024, 2, 10, 0, 30, "Hà Nội");
    EXPECT_EQ(Resolved(req).lunarDay, "1");
}

// 11 Jun 2020 is day 20 of the leap fourth month of Canh Ti (which began on 23 May).
TEST(BirthMoment, LeapMonthDay20OnBothRules) {
    BirthRequest req = Moment(2020, 6, 11, 12, 0, "Hanoi");
    const BirthResult same = Resolved(req);
    EXPECT_EQ(same.lunarDay, "20");
    EXPECT_EQ(same.lunarMonth, "4");
    EXPECT_TRUE(same.leapMonth);
    req.leap = LeapRule::Split;
    const BirthResult split = Resolved(req);
    EXPECT_EQ(split.lunarDay, "20");
    EXPECT_EQ(split.lunarMonth, "5");
    EXPECT_TRUE(split.leapMonth);
    EXPECT_FALSE(split.CountsAsLeapMonth());
    EXPECT_EQ(split.steps.back(), "lunar date: day 20 of the leap month 4; day 16 or later of a leap month counts "
                                  "as the next month: month 5, year Canh Ti");
    // Day 15 keeps the number under split.
    req = Moment(2020, 6, 6, 12, 0, "Hanoi");
    req.leap = LeapRule::Split;
    EXPECT_EQ(Resolved(req).lunarMonth, "4");
    // Not a leap month: 11 Jun 2019.
    EXPECT_FALSE(Resolved(Moment(2019, 6, 11, 12, 0, "Hanoi")).leapMonth);
}

TEST(BirthMoment, RepeatedHourTakesTheFirstAndSaysSo) {
    // Paris, 27 Oct 1996: clocks went back from 03:00 to 02:00.
    const BirthResult r = Resolved(Moment(1996, 10, 27, 2, 30, "Paris"));
    EXPECT_EQ(r.clockOffsetMinutes, 120);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NE(r.warnings[0].find("happened twice"), std::string::npos) << r.warnings[0];
}

struct BadCase { BirthRequest request; const char* error; };

TEST(BirthMoment, BadMomentsAreRefused) {
    BirthRequest coordinatesOnly = Moment(1970, 1, 1, 12, 0, "");
    coordinatesOnly.longitude = 106.7, coordinatesOnly.latitude = 10.8;
    BirthRequest badZone = Moment(1970, 1, 1, 12, 0, "Saigon");
    badZone.zone = "Asia/Nowhere";
    const BadCase cases[] = {
        {Moment(2023, 2, 30, 12, 0, "Hanoi"), "2023-02-30 is not a date"},
        {Moment(1900, 2, 29, 12, 0, "Hanoi"), "1900-02-29 is not a date"},  // Gregorian
        {Moment(2023, 13, 1, 12, 0, "Hanoi"), "2023-13-01 is not a date"},
        {Moment(1959, 12, 31, 23, 30, "Saigon"),
         "23:30 on 31 Dec 1959 never happened in Thành phố Hồ Chí Minh: the clocks jumped from UTC+7 to UTC+8"},
        {Moment(2990, 6, 1, 12, 0, "Hanoi"), "the date lies outside the calendar tables"},
        {Moment(2000, 1, 1, 12, 0, "Hanoy"), "unknown place \"Hanoy\"; closest: Hà Nội"},
        {coordinatesOnly, "coordinates without a place need a time zone"},
        {badZone, "unknown time zone 'Asia/Nowhere'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(Resolver().Resolve(c.request, error));
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

TEST(BirthMoment, JulianDatesBefore1583) {
    // 1500 is a leap year in the Julian calendar.
    std::string error;
    EXPECT_TRUE(Resolver().Resolve(Moment(1500, 2, 29, 12, 0, "Hanoi"), error)) << error;
}

TEST(BirthMoment, CoordinatesAndAGivenClockOffset) {
    BirthRequest r = Moment(1970, 3, 12, 7, 30, "");
    r.longitude = 106.7, r.latitude = 10.78, r.zone = "Asia/Ho_Chi_Minh";
    const BirthResult south = Resolved(r);
    EXPECT_EQ(south.calendarUtcOffset, 8);
    EXPECT_EQ(Text(south.standard), "1970-03-12 06:30");
    // Hanoi's clocks of 1950 are not in the database; the user says what they ran at.
    BirthRequest north = Moment(1950, 5, 1, 8, 0, "Hanoi");
    EXPECT_FALSE(Resolved(north).warnings.empty());
    north.utcOffsetMinutes = 480;
    const BirthResult given = Resolved(north);
    EXPECT_EQ(Text(given.standard), "1950-05-01 07:00");
    EXPECT_TRUE(given.warnings.empty());
}

}  // namespace
}  // namespace orvan
