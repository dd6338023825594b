// The typed forms of a birth moment: what is accepted and what is refused, with its reason.

#include <gtest/gtest.h>

#include "birth/birth_words.h"

namespace orvan {
namespace {

TEST(BirthWords, DatesTimesAndOffsets) {
    int y = 0, m = 0, d = 0, h = 0, mi = 0, off = 0;
    EXPECT_TRUE(ParseSolarDate("1970-03-12", y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 19700312);
    EXPECT_TRUE(ParseSolarDate("968-3-2", y, m, d));
    for (const char* bad : {"1970/03/12", "1970-03", "1970-003-12", "19700-01-01", "-1970-01-01", "1970-03-12 "})
        EXPECT_FALSE(ParseSolarDate(bad, y, m, d)) << bad;
    // The hour field's forms.
    const std::pair<const char*, int> clocks[] = {{"7:30", 730}, {"07:30", 730}, {"19h45", 1945}, {"7h30", 730},
                                                 {"7h", 700},   {"0:05", 5},     {"23H59", 2359}};
    for (const auto& [text, hhmm] : clocks) {
        EXPECT_TRUE(ParseClockTime(text, h, mi)) << text;
        EXPECT_EQ(h * 100 + mi, hhmm) << text;
    }
    for (const char* bad : {"24:00", "07:60", "0730", "7:3", "07:30:00", "", "24h", "7h5", "7.30"})
        EXPECT_FALSE(ParseClockTime(bad, h, mi)) << bad;
    const std::pair<const char*, int> offsets[] = {{"+08:00", 480}, {"+8", 480}, {"-03:30", -210}, {"+0530", 330}};
    for (const auto& [text, minutes] : offsets) {
        EXPECT_TRUE(ParseUtcOffset(text, off)) << text;
        EXPECT_EQ(off, minutes) << text;
        EXPECT_EQ(UtcOffsetText(minutes).substr(0, 1), std::string(text).substr(0, 1));
    }
    for (const char* bad : {"08:00", "+15:00", "+08:60", "+x"}) EXPECT_FALSE(ParseUtcOffset(bad, off)) << bad;
    EXPECT_EQ(UtcOffsetText(480), "+08:00");
    EXPECT_EQ(UtcOffsetText(-210), "-03:30");
}

TEST(BirthWords, RequestsFromTexts) {
    BirthTexts t;
    t.date = "1970-03-12", t.time = "07:30", t.place = "Saigon", t.hourBasis = "solar", t.leap = "split";
    std::string error;
    const std::optional<BirthRequest> r = MakeBirthRequest(t, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->hourBasis, HourBasis::Solar);
    EXPECT_EQ(r->leap, LeapRule::Split);
    EXPECT_EQ(r->lateTi, LateTi::NextDay);
    EXPECT_EQ(r->calendar, CalendarRule::Printed);

    struct Bad { std::string BirthTexts::*field; const char* value; bool keys; const char* error; };
    const Bad cases[] = {
        {&BirthTexts::date, "", false, "--date is needed (YYYY-MM-DD)"},
        {&BirthTexts::date, "12/3/1970", true, "\"date\" must be YYYY-MM-DD, got '12/3/1970'"},
        {&BirthTexts::time, "7.30", false, "--time must be a clock time 00:00 to 23:59 (7:30, 07:30, 19h45, 7h), got '7.30'"},
        {&BirthTexts::calendar, "chinese", true, "\"calendar\" must be printed, vn or cn, got 'chinese'"},
        {&BirthTexts::lateTi, "next", false, "--late-ti must be next-day or same-day, got 'next'"},
        {&BirthTexts::utcOffset, "8", true, "\"utcOffset\" must be like +08:00, got '8'"},
        {&BirthTexts::longitude, "east", false, "--longitude must be degrees east, got 'east'"},
    };
    for (const Bad& c : cases) {
        BirthTexts bad = t;
        bad.*c.field = c.value;
        EXPECT_FALSE(MakeBirthRequest(bad, error, c.keys));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace orvan
