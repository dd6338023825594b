#include "store/person_lines.h"

#include <gtest/gtest.h>

namespace orvan::store {
namespace {

struct BadLine { std::string_view line; std::string_view reason; };
// clang-format off
constexpr BadLine kBadLines[] = {
    {R"({"name":"Lan")",                           "invalid JSON at column 14"},
    {R"(["Lan"])",                                 "not a JSON object"},
    {R"({"name":"Lan","nam":"x"})",                "unknown key \"nam\""},
    {R"({"name":7})",                              "value of \"name\" is not a string"},
    {R"({"sex":"Nu"})",                            "name is empty"},
    {R"({"name":"  "})",                           "name is empty"},
    {R"({"name":"Lan","date":"1990-02-30"})",      "date \"1990-02-30\" is not a date (YYYY-MM-DD)"},
    {R"({"name":"Lan","date":"1900-02-29"})",      "date \"1900-02-29\" is not a date (YYYY-MM-DD)"},
    {R"({"name":"Lan","date":"17/05/1990"})",      "date \"17/05/1990\" is not a date (YYYY-MM-DD)"},
    {R"({"name":"Lan","time":"24:00"})",           "time \"24:00\" is not a clock time (HH:MM)"},
    {R"({"name":"Lan","time":"7:30"})",            "time \"7:30\" is not a clock time (HH:MM)"},
    {R"({"name":"Lan","utcOffset":"+8"})",         "utcOffset \"+8\" is not an offset (+HH:MM or -HH:MM)"},
    {R"({"name":"Lan","hourBasis":"local"})",      "hourBasis \"local\" is not one of standard, clock, solar"},
    {R"({"name":"Lan","lateTi":"next"})",          "lateTi \"next\" is not one of next-day, same-day"},
    {R"({"name":"Lan","calendar":"UTC+7"})",       "calendar \"UTC+7\" is not one of printed, vn, cn"},
    {R"({"name":"Lan","leap":"yes"})",             "leap \"yes\" is not one of same, split"},
    {R"({"name":"Lan","longitude":"106.7"})",      "value of \"longitude\" is not a number"},
    {R"({"name":"Lan","latitude":91})",            "latitude is outside -90..90"},
    {R"({"name":"Lan","tags":"family"})",          "value of \"tags\" is not an array of strings"},
    {R"({"name":"Lan","tags":["a",1]})",           "value of \"tags\" is not an array of strings"},
    {R"({"name":"Lan","tags":["a","a"]})",         "tag \"a\" is given twice"},
    {R"({"name":"Lan","tags":[""]})",              "a tag is empty"},
    {R"({"name":"Lan","id":0})",                   "value of \"id\" is not a positive whole number"},
    {R"({"name":"Lan","id":-4})",                  "value of \"id\" is not a positive whole number"},
    {R"({"name":"Lan","id":1.5})",                 "value of \"id\" is not a positive whole number"},
    {R"({"name":"Lan\u0007"})",                    "name holds a control character"},
    {"{\"name\":\"L\xC3\"}",                       "invalid UTF-8 at column 12"},
};
// clang-format on

TEST(PersonLine, BadLinesSayWhy) {
    for (const BadLine& c : kBadLines) {
        SCOPED_TRACE(c.line);
        Person person;
        std::string reason;
        EXPECT_FALSE(ParsePersonLine(c.line, person, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(PersonLine, JulianLeapDayBefore1583IsADate) {
    Person person;
    std::string reason;
    EXPECT_TRUE(ParsePersonLine(R"({"name":"A","date":"1500-02-29"})", person, reason)) << reason;
}

// Every key written, read back to the same person and the same line.
TEST(PersonLine, EveryKeyRoundTrips) {
    const std::string line =
        R"x({"id":42,"name":"Nguyễn Thị Lan","sex":"Nu","lunarDay":"23","lunarMonth":"4","yearStem":"Canh",)x"
        R"x("yearBranch":"Ngo","hour":"07:00 - 08:59 (Thin)","date":"1990-05-17","time":"08:30","place":"Hà Nội",)x"
        R"x("zone":"Asia/Bangkok","utcOffset":"+07:00","hourBasis":"solar","lateTi":"same-day","calendar":"printed",)x"
        R"x("leap":"split","notes":"line one\nline two","longitude":105.8412,"latitude":21.0245,"tags":["gia đình","client"]})x";
    Person person;
    std::string reason;
    ASSERT_TRUE(ParsePersonLine(line, person, reason)) << reason;
    EXPECT_EQ(person.id, 42);
    EXPECT_EQ(person.name, "Nguyễn Thị Lan");
    EXPECT_EQ(person.notes, "line one\nline two");
    EXPECT_EQ(person.longitude, 105.8412);
    EXPECT_EQ(person.tags, (std::vector<std::string>{"gia đình", "client"}));
    std::string written;
    AppendPersonLine(written, person);
    EXPECT_EQ(written, line);
}

}  // namespace
}  // namespace orvan::store
