#include "chart/palaces.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::Lines;
using testing::Notation;
using enum Branch;

ChartInput MonthHour(std::string month, int hourIndex) {
    ChartInput in;
    in.lunarMonth = std::move(month);
    in.hour = std::string(kHourItems[static_cast<std::size_t>(hourIndex)]);
    return in;
}

struct CodeCase {
    const char* month;
    int hourIndex;
    int lifeCode;
    RingPos lifePos;  // 0: no palace names
    int bodyCode;
    RingPos bodyPos;  // 0: no body marker
};
constexpr CodeCase kCodeCases[] = {
    {"1", 0, 13, 1, 1, 1},      // Dan, body right below ME^NH
    {"5", 0, 17, 5, 5, 5},
    {"10", 0, 22, 10, 10, 10},
    {"12", 0, 24, 12, 12, 12},  // Suu
    {"1", 11, 2, 2, 12, 12},    // life Mao, body Suu
    {"13", 0, 25, 0, 13, 1},    // no life palace, body in Dan
    {"13", 11, 14, 2, 24, 0},   // life Mao, no body palace
    {"", 0, 12, 12, 0, 0},      // empty month counts as 0
    {"ab", 11, 1, 0, 11, 11},   // no life palace, body in Ti
    {"-5", 0, 7, 7, -5, 0},
    {"99999999999", 0, 1'000'000'011, 0, 999'999'999, 0},
};

TEST(Palaces, LifeAndBodyPalaceByMonthAndHour) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(std::string("month '") + c.month + "' hour " + std::to_string(c.hourIndex));
        const ChartInput in = MonthHour(c.month, c.hourIndex);
        ChartSheet sheet;
        ChartState state;
        PlacePalaceNames(in, sheet, state);
        PlaceBodyPalace(in, sheet, state);
        EXPECT_EQ(state.hourIndex, c.hourIndex);
        EXPECT_EQ(state.lifeCode, c.lifeCode);
        EXPECT_EQ(sheet.lifePalacePos, c.lifePos);
        EXPECT_EQ(state.bodyCode, c.bodyCode);
        EXPECT_EQ(state.bodyPalacePos, c.bodyPos);
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            std::size_t expected = (c.lifePos != 0 ? 1u : 0u) + (pos == c.bodyPos ? 1u : 0u);
            ASSERT_EQ(sheet.Palace(pos).Size(), expected) << "palace " << pos;
            if (pos == c.bodyPos) {
                EXPECT_EQ(Notation(sheet.Palace(pos)[expected - 1]), "\"(THA^N)\"");
            }
        }
    }
}

// Names forward from the life palace, and the four life palaces that write one name unaccented.
constexpr std::array<std::string_view, kPalaceCount> kNames{
    "ME^NH", "PHU.", "PHU'C", "DIE^`N", "QUAN", "NO^", "THIE^N DI", "TA^.T", "TA`I", "TU*?",
    "PHU THE^", "HUYNH"};
struct Variant { std::array<int, 2> lifeCodes; Branch palace; std::string_view name; };
constexpr Variant kVariants[] = {
    {{5, 17}, Than, "PHUC"}, {{7, 19}, Tuat, "PHUC"}, {{9, 21}, Ti, "PHUC"}, {{10, 22}, Ty, "THIEN DI"},
};

TEST(Palaces, EveryLifeCodeNamesTheRingForwardWithItsVariants) {
    for (int lifeCode = 2; lifeCode <= 24; ++lifeCode) {
        SCOPED_TRACE("LifeCode " + std::to_string(lifeCode));
        // month - hour + 12 = lifeCode, with a month 1..12
        const int hour = lifeCode <= 12 ? 11 : 0;
        const ChartInput in = MonthHour(std::to_string(lifeCode - 12 + hour), hour);
        ChartSheet sheet;
        ChartState state;
        PlacePalaceNames(in, sheet, state);
        ASSERT_EQ(state.lifeCode, lifeCode);
        const RingPos life = sheet.lifePalacePos;
        ASSERT_EQ(life, (lifeCode - 1) % 12 + 1);
        for (int k = 0; k < kPalaceCount; ++k) {
            const RingPos pos = Move(life, k);
            std::string_view name = kNames[static_cast<std::size_t>(k)];
            for (const Variant& v : kVariants)
                if ((v.lifeCodes[0] == lifeCode || v.lifeCodes[1] == lifeCode) && PosOf(v.palace) == pos)
                    name = v.name;
            EXPECT_EQ(Lines(sheet.Palace(pos)), Notation({{0, name, 0}})) << "offset " << k;
        }
    }
}

TEST(Palaces, LifeInHoiSpellsThienDiPlainInTy) {
    const ChartInput in = MonthHour("10", 0);
    ChartSheet sheet;
    ChartState state;
    PlacePalaceNames(in, sheet, state);
    const std::array<std::string_view, kPalaceCount> byRingPos{
        "DIE^`N", "QUAN", "NO^", "THIEN DI", "TA^.T", "TA`I", "TU*?", "PHU THE^", "HUYNH",
        "ME^NH", "PHU.", "PHU'C"};
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        EXPECT_EQ(sheet.Palace(pos)[0].text, byRingPos[static_cast<std::size_t>(pos - 1)]) << pos;
}

TEST(Palaces, NamesGoOnTopAndTheBodyMarkerBelow) {
    ChartSheet sheet;
    const PalaceLine earlier{59, "TRIE^.T", 0};
    sheet.Palace(Dan).Append(earlier);
    ChartState state;
    const ChartInput in = MonthHour("1", 0);
    PlacePalaceNames(in, sheet, state);
    PlaceBodyPalace(in, sheet, state);
    EXPECT_EQ(Lines(sheet.Palace(Dan)),
              Notation({{0, "ME^NH", 0}, earlier, {0, "(THA^N)", 0}}));
}

TEST(Palaces, NoLifeRowKeepsThePreviousLifePalace) {
    struct Case { const char* month; int hourIndex; };
    constexpr Case kCases[] = {{"13", 0}, {"ab", 11}, {"0", 11}, {"-20", 0}};  // LifeCode 25, 1, 1, -8
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.month);
        ChartSheet sheet;
        sheet.lifePalacePos = 7;
        ChartState state;
        PlacePalaceNames(MonthHour(c.month, c.hourIndex), sheet, state);
        EXPECT_EQ(sheet.lifePalacePos, 7);
        EXPECT_EQ(testing::LineCount(sheet), 0u);
    }
}

}  // namespace
}  // namespace orvan
