// The zone lines of tzdata.zi: the UNTIL forms the file uses, links, and broken files.

#include <gtest/gtest.h>

#include <string>

#include "birth/zone_lines.h"

namespace orvan {
namespace {

// Paris as the 2025 file has it, a zone with every UNTIL form, and links (one to a link).
constexpr std::string_view kFixture =
    "# version test\n"
    "R F 1945 o - Ap 2 2 2 M\n"
    "Z Europe/Paris 0:9:21 - LMT 1891 Mar 16\n"
    "0:9:21 - PMT 1911 Mar 11\n"
    "0 F WE%sT 1940 Jun 14 23\n"
    "1 c CE%sT 1944 Au 25\n"
    "0 F WE%sT 1945 S 16 3\n"
    "1 E CE%sT\n"
    "Z Test/Forms -0:1:15 - LMT 1996 Mar Su>=1 1s\n"
    "1 - X 2000 O lastSu 2u\n"
    "-3:30 - Y 2001 F 28 24\n"
    "2 - Z 2002\n"
    "\t0 -\tW\n"
    "L Europe/Paris Europe/Monaco\n"
    "L Europe/Monaco Test/Chain\n";

// Seconds from 1970 of each UNTIL on its own clock, from `date -u -d ... +%s`.
TEST(ZoneLines, ReadsTheLinesOfAZone) {
    std::string error;
    const std::optional<ZoneLines> lines = ParseZoneLines(kFixture, error);
    ASSERT_TRUE(lines) << error;
    using U = UntilClock;
    const std::vector<ZoneLine> paris = {
        {561, -2486592000, U::Wall}, {561, -1855958400, U::Wall}, {0, -932432400, U::Wall},
        {3600, -800064000, U::Wall}, {0, -766616400, U::Wall},    {3600, kTimeEnds, U::Wall}};
    EXPECT_EQ(lines->zones.at("Europe/Paris"), paris);
    const std::vector<ZoneLine> forms = {
        {-75, 825814800, U::Standard}, {3600, 972784800, U::Universal}, {-12600, 983404800, U::Wall},
        {7200, 1009843200, U::Wall},   {0, kTimeEnds, U::Wall}};
    EXPECT_EQ(lines->zones.at("Test/Forms"), forms);
    EXPECT_EQ(lines->ZoneOf("Test/Chain"), "Europe/Paris");
    EXPECT_EQ(lines->ZoneOf("Europe/Monaco"), "Europe/Paris");
    EXPECT_EQ(lines->ZoneOf("Europe/Paris"), "Europe/Paris");
    EXPECT_EQ(lines->ZoneOf("Nowhere"), "Nowhere");
}

TEST(ZoneLines, RefusesBrokenFiles) {
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        {"Z A 1 - X 2000\n", "the last zone ends without a line lacking UNTIL"},
        {"Z A 1 - X 2000\nZ B 1 - X\n", "line 2: the zone above ends without a line lacking UNTIL"},
        {"1 - X\n", "line 1: neither a zone, a rule nor a link"},
        {"Z A 1:99 - X\n", "line 1: a zone line not understood"},
        {"Z A 1 - X 2000 Ma\n1 - X\n", "line 1: a zone line not understood"},  // May or March
        {"Z A 1 - X 2000 F 30\n1 - X\n", "line 1: a zone line not understood"},
        {"Z A 1 - X 2000 F lastXy\n1 - X\n", "line 1: a zone line not understood"},
        {"Z A 1 - X 2000 F 1 2 extra\n1 - X\n", "line 1: a zone line not understood"},
        {"Z A 30 - X\n", "line 1: a zone line not understood"},
        {"Z A 1 - X 2000\n1 - X 1990\n1 - X\n", "line 2: UNTIL earlier than the line above"},
        {"Z A 1 - X\nZ A 1 - X\n", "line 2: a zone named twice"},
        {"L A\n", "line 1: a link takes a target and a name"},
        {"Z\n", "line 1: a zone without its name"},
        {"Z A 1 - " + std::string(2000, 'X') + "\n", "line 1: longer than any zone line"},
        {std::string(kMaxZoneLinesBytes + 1, '#'), "larger than any zone source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(ParseZoneLines(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

// The machine's file reads whole, with the zones and links the place table relies on.
TEST(ZoneLines, ReadsTheMachinesFile) {
    FILE* f = std::fopen("/usr/share/zoneinfo/tzdata.zi", "rb");
    ASSERT_NE(f, nullptr);
    std::string text(kMaxZoneLinesBytes, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    std::string error;
    const std::optional<ZoneLines> lines = ParseZoneLines(text, error);
    ASSERT_TRUE(lines) << error;
    EXPECT_EQ(lines->ZoneOf("Asia/Saigon"), "Asia/Ho_Chi_Minh");
    EXPECT_EQ(lines->zones.at("Europe/London").size(), 5u);
}

}  // namespace
}  // namespace orvan
