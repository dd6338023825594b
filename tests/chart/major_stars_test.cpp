/*
 * Checks where the major stars land and how their lines read, against answers worked out
 * separately in the tests. A bureau and a day text go through PlaceEmperor, which sets
 * state.emperorPos, and then through PlaceMajorStars, which lays out the sheet from that position;
 * some tests set the position by hand instead. Palaces count from Dan = 1 to Suu = 12, and an
 * emperorPos of 0 stands for no emperor. Lines are compared as notation strings, so spelling and
 * spacing must match exactly.
 */
#include "chart/major_stars.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::Lines;
using testing::Notation;
using enum MajorStar;

// PlaceEmperor has to run first, since PlaceMajorStars takes its layout from the position left in
// state. A day or bureau outside the table comes back as 0. Callers that need only the position
// can leave sheetOut off.
RingPos EmperorFor(int bureau, std::string day, ChartSheet* sheetOut = nullptr) {
    ChartInput in;
    in.lunarDay = std::move(day);
    ChartSheet sheet;
    ChartState state;
    state.bureauNumber = bureau;
    PlaceEmperor(in, sheet, state);
    PlaceMajorStars(in, sheet, state);
    if (sheetOut) *sheetOut = sheet;
    return state.emperorPos;
}

// The emperor table read by palace: for each bureau, the days that put the star there.
struct ByPalace { int bureau; const char* listing; };
// Semicolons part the palaces, and commas part the days after each branch name. Names must be
// spelled as FindBranch knows them, and one bureau's days must cover 1 to 30 once each, because
// they index a counter array directly.
constexpr ByPalace kByPalace[] = {
    {2, "Dan 2, 3, 26, 27; Mao 4, 5, 28, 29; Thin 6, 7, 30; Ty 8, 9; Ngo 10, 11; Mui 12, 13; "
        "Than 14, 15; Dau 16, 17; Tuat 18, 19; Hoi 20, 21; Ti 22, 23; Suu 1, 24, 25"},
    {3, "Dan 3, 5; Mao 6, 8; Thin 1, 9, 11; Ty 4, 12, 14; Ngo 7, 15, 17; Mui 10, 18, 20; "
        "Than 13, 21, 23; Dau 16, 24, 26; Tuat 19, 27, 29; Hoi 22, 30; Ti 25; Suu 2, 28"},
    {4, "Dan 4, 7, 13; Mao 8, 11, 17; Thin 2, 12, 15, 21; Ty 6, 16, 19, 25; Ngo 10, 20, 23, 29; "
        "Mui 14, 24, 27; Than 18, 28; Dau 22; Tuat 26; Hoi 1, 30; Ti 5; Suu 3, 9"},
    {5, "Dan 5, 9, 17; Mao 10, 14, 22; Thin 3, 15, 19, 27; Ty 8, 20, 24; Ngo 1, 13, 25, 29; "
        "Mui 6, 18, 30; Than 11, 23; Dau 16, 28; Tuat 21; Hoi 2, 26; Ti 7; Suu 4, 12"},
    {6, "Dan 6, 11, 21; Mao 12, 17, 27; Thin 4, 18, 23; Ty 10, 24, 29; Ngo 2, 16, 30; Mui 8, 22; "
        "Than 14, 28; Dau 1, 20; Tuat 7, 26; Hoi 3, 13; Ti 9, 19; Suu 5, 15, 25"},
};

TEST(Emperor, EveryDayOfEveryBureauMatchesTheListingByPalace) {
    for (const ByPalace& c : kByPalace) {
        std::array<int, 31> seen{};
        std::stringstream groups(c.listing);
        std::string group;
        while (std::getline(groups, group, ';')) {
            std::stringstream words(group);
            std::string name;
            words >> name;
            const std::optional<Branch> palace = FindBranch(name);
            ASSERT_TRUE(palace) << name;
            for (std::string day; std::getline(words >> std::ws, day, ',');) {
                SCOPED_TRACE("bureau " + std::to_string(c.bureau) + " day " + day);
                EXPECT_EQ(EmperorFor(c.bureau, day), PosOf(*palace));
                ++seen[static_cast<std::size_t>(std::stoi(day))];
            }
        }
        // Matching positions alone would not reveal a day left out of the listing or entered twice
        // in one palace; the count does.
        for (int day = 1; day <= 30; ++day) EXPECT_EQ(seen[static_cast<std::size_t>(day)], 1) << day;
    }
}

// Cross-check of the table against the ceiling rule it came from.
TEST(Emperor, TableAgreesWithCeilingRule) {
    for (int bureau = 2; bureau <= 6; ++bureau) {
        for (int day = 1; day <= 30; ++day) {
            // k is day / bureau rounded up, and r is what the day lacks to reach bureau * k. An
            // even r moves forward from palace k, an odd r back: bureau 3, day 7 gives k = 3, r =
            // 2 and palace 5 (Ngo); bureau 2, day 1 gives k = 1, r = 1 and 0, which wraps to 12
            // (Suu).
            const int k = (day + bureau - 1) / bureau;
            const int r = bureau * k - day;
            const RingPos expected = Move(k, r % 2 == 0 ? r : -r);
            EXPECT_EQ(EmperorFor(bureau, std::to_string(day)), expected)
                << "bureau " << bureau << " day " << day;
        }
    }
}

// The number read from the text stays in state even when it places nothing, as with 31 and -3,
// while text without a leading number reads as 0. A leading blank, zero or plus sign and trailing
// letters still give day 7.
TEST(Emperor, DayTextAndBureauOutsideTheTablePlaceNothing) {
    struct Case { int bureau; const char* day; int dayNumber; RingPos emperor; };
    constexpr Case kCases[] = {
        {3, "07", 7, 5}, {3, "7x", 7, 5}, {3, " 7", 7, 5}, {3, "+7", 7, 5},
        {3, "", 0, 0},   {3, "0", 0, 0},  {3, "31", 31, 0}, {3, "-3", -3, 0}, {3, "ab", 0, 0},
        {0, "1", 1, 0},  {1, "1", 1, 0},  {7, "1", 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("bureau ") + std::to_string(c.bureau) + " day '" + c.day + "'");
        ChartInput in;
        in.lunarDay = c.day;
        ChartSheet sheet;
        ChartState state;
        state.bureauNumber = c.bureau;
        PlaceEmperor(in, sheet, state);
        PlaceMajorStars(in, sheet, state);
        EXPECT_EQ(state.lunarDayNumber, c.dayNumber);
        EXPECT_EQ(state.emperorPos, c.emperor);
        // Emperor in Ngo: fourteen stars and two blank lines; otherwise not one line.
        EXPECT_EQ(testing::LineCount(sheet), c.emperor == 0 ? 0u : 16u);
    }
}

// The usual line of each star, and the variants that depend on the emperor palace.
constexpr std::array<PalaceLine, kMajorStarCount> kUsual{{
    {28, "TU* VI", 0},        {28, "THIE^N CO*", 0},    {28, "THA'I DU*O*NG", 0},
    {28, "VU~ KHU'C", 0},     {28, "THIE^N -DO^`NG", 0}, {28, "LIE^M TRINH", 0},
    {28, "THIE^N PHU?", 0},   {28, "THA'I A^M", 0},     {28, "THAM LANG", 0},
    {28, "CU* MO^N", 0},      {28, "THIE^N TU*O*'NG", 0}, {28, "THIE^N LU*O*NG", 0},
    {28, "THA^'T SA'T", 0},   {28, "PHA' QUA^N", 0},
}};

// Emperor palaces six apart, such as 1 and 7, change the lines in the same way. One star can take
// two changes: Pha Quan at e = 2 gets lead 27 and trail 1, so its notation is [27] "PHA' QUA^N"
// +1.
PalaceLine ExpectedLine(MajorStar star, RingPos e) {
    PalaceLine line = kUsual[static_cast<std::size_t>(star)];
    if (e == 1 || e == 7) {
        if (star == ThaiDuong || star == PhaQuan) line.trail = 1;
        if (star == ThienCo) line.text = "THIEN CO*";
    }
    if (e == 2 || e == 8) {
        if (star == ThatSat || star == VuKhuc || star == PhaQuan || star == ThaiDuong ||
            star == ThienPhu)
            line.lead = 27;
        if (star == PhaQuan) line.trail = 1;
    }
    if ((e == 3 || e == 9) && star == ThienPhu) line.trail = 1;
    return line;
}

// Distances from the emperor (E) and from Thien Phu (F = 2 - E).
RingPos FormulaPos(MajorStar star, RingPos e) {
    // Moving zero steps folds 2 - e onto the ring: e = 5 gives -3, which becomes 9 (Tuat).
    const RingPos f = Move(2 - e, 0);
    // Indexed by enum value, so the order must follow MajorStar: the six stars before ThienPhu
    // count from e, the other eight from f. With e = 2, f is 12 and Pha Quan stands at 12 + 10 =
    // 22, folded to 10 (Hoi).
    constexpr std::array<int, kMajorStarCount> kOffset{0, -1, -3, -4, -5, -8, 0, 1, 2, 3, 4, 5, 6, 10};
    const int offset = kOffset[static_cast<std::size_t>(star)];
    return Move(star < ThienPhu ? e : f, offset);
}

TEST(MajorStars, EveryStarStandsAtItsDistanceInItsSpelling) {
    for (RingPos e = 1; e <= kPalaceCount; ++e) {
        SCOPED_TRACE("E = " + std::to_string(e));
        ChartSheet sheet;
        ChartState state;
        state.emperorPos = e;
        // PlaceEmperor is bypassed here, so the emperor's own line is appended by hand; the 14
        // star lines counted below include it.
        sheet.Palace(e).Append(kUsual[0]);  // as step 10 leaves it
        PlaceMajorStars({}, sheet, state);
        std::array<bool, kPalaceCount> taken{};
        for (int s = 0; s < kMajorStarCount; ++s) {
            const auto star = static_cast<MajorStar>(s);
            const RingPos pos = FormulaPos(star, e);
            taken[static_cast<std::size_t>(pos - 1)] = true;
            EXPECT_EQ(MajorStarPos(star, e), pos) << s;
            const std::size_t rank = static_cast<std::size_t>(MajorStarRankInPalace(star, e));
            ASSERT_LT(rank, sheet.Palace(pos).Size()) << s;
            EXPECT_EQ(Notation(sheet.Palace(pos)[rank]), Notation(ExpectedLine(star, e))) << s;
        }
        int blanks = 0;
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            if (taken[static_cast<std::size_t>(pos - 1)]) continue;
            ++blanks;
            EXPECT_EQ(Lines(sheet.Palace(pos)), Notation({{28, "", 0}})) << "palace " << pos;
        }
        // At e = 1 and 7 both groups start from the same palace and together cover all twelve. At
        // 4 and 10 six palaces hold two stars each, so the 14 stars fill only 8 and leave 4 blank.
        const int expectedBlanks = (e == 1 || e == 7) ? 0 : (e == 4 || e == 10) ? 4 : 2;
        EXPECT_EQ(blanks, expectedBlanks);
        EXPECT_EQ(testing::LineCount(sheet), 14u + static_cast<std::size_t>(expectedBlanks));
    }
}

// Where two stars share a palace, their order is fixed per emperor palace.
TEST(MajorStars, SharedPalacesKeepTheirOrder) {
    // The order follows neither the enum nor the two groups: Vu Khuc stands above Pha Quan at E =
    // 2 but below Thien Phu at E = 9. The lines field is the palace's whole content from the top,
    // so an extra line fails too.
    struct Case { int bureau; const char* day; Branch palace; std::vector<PalaceLine> lines; };
    const Case kCases[] = {
        // bureau 2, day 2: emperor in Dan (E = 1)
        {2, "2", Branch::Dan, {{28, "TU* VI", 0}, {28, "THIE^N PHU?", 0}}},
        {2, "2", Branch::Ngo, {{28, "THIE^N TU*O*'NG", 0}, {28, "LIE^M TRINH", 0}}},
        {2, "2", Branch::Suu, {{28, "THIEN CO*", 0}}},
        {2, "2", Branch::Hoi, {{28, "THA'I DU*O*NG", 1}}},
        {2, "2", Branch::Ti, {{28, "PHA' QUA^N", 1}}},
        // bureau 2, day 4: E = 2
        {2, "4", Branch::Hoi, {{27, "VU~ KHU'C", 0}, {27, "PHA' QUA^N", 1}}},
        {2, "4", Branch::Mui, {{28, "LIE^M TRINH", 0}, {27, "THA^'T SA'T", 0}}},
        // bureau 2, day 10: E = 5
        {2, "10", Branch::Ngo, {{28, "TU* VI", 0}}},
        {2, "10", Branch::Tuat, {{28, "LIE^M TRINH", 0}, {28, "THIE^N PHU?", 0}}},
        // bureau 2, day 16: E = 8
        {2, "16", Branch::Suu, {{28, "LIE^M TRINH", 0}, {27, "THA^'T SA'T", 0}}},
        {2, "16", Branch::Ty, {{27, "VU~ KHU'C", 0}, {27, "PHA' QUA^N", 1}}},
        // bureau 2, day 18: E = 9
        {2, "18", Branch::Ngo, {{28, "THIE^N PHU?", 1}, {28, "VU~ KHU'C", 0}}},
        // bureau 3, day 4: E = 4, blank lines
        {3, "4", Branch::Ngo, {{28, "", 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("bureau ") + std::to_string(c.bureau) + " day " + c.day + " in " +
                     std::string(Name(c.palace)));
        ChartSheet sheet;
        EmperorFor(c.bureau, c.day, &sheet);
        std::vector<std::string> expected;
        for (const PalaceLine& line : c.lines) expected.push_back(Notation(line));
        EXPECT_EQ(Lines(sheet.Palace(c.palace)), expected);
    }
}

// A star alone in its palace has rank 0, like Tu Vi at E = 5; of two, the upper has 0 and the
// lower 1.
TEST(MajorStars, RanksOrderTwoStarsOfOnePalace) {
    struct Case { MajorStar star; RingPos e; int rank; };
    constexpr Case kCases[] = {
        {TuVi, 1, 0},      {ThienPhu, 1, 1},   {ThienTuong, 1, 0}, {LiemTrinh, 1, 1},
        {LiemTrinh, 5, 0}, {ThienPhu, 5, 1},   {TuVi, 5, 0},       {ThatSat, 2, 1},
        {VuKhuc, 2, 0},    {PhaQuan, 2, 1},    {TuVi, 12, 0},      {PhaQuan, 12, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(MajorStarRankInPalace(c.star, c.e), c.rank)
            << static_cast<int>(c.star) << " E=" << c.e;
}

// Nothing is put on the sheet beforehand, so a count of zero shows that the blank lines are held
// back along with the stars.
TEST(MajorStars, NoEmperorNoLayout) {
    for (RingPos e : {0, 13, -1}) {
        EXPECT_EQ(MajorStarPos(ThienCo, e), kNoPos) << e;
        ChartSheet sheet;
        ChartState state;
        state.emperorPos = e;
        PlaceMajorStars({}, sheet, state);
        EXPECT_EQ(testing::LineCount(sheet), 0u) << e;
    }
}

}  // namespace
}  // namespace orvan
