/*
 * Checks that AppendDecadeLimits puts ten numbers on the ring of palaces, beginning with the
 * bureau number at the life palace and adding ten per step in the chart direction, so that two
 * palaces stay without one. Decades makes that call on a new sheet, and NumbersByPalace flattens
 * the result into one string that is compared with a table row. DecadeStartIn goes the other way:
 * it gets a start back from the lines of a palace, with 0 for none.
 */
#include "chart/decade_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

// The number each palace shows, in RingPos order Dan..Suu, "-" for none.
std::string NumbersByPalace(const ChartSheet& sheet) {
    std::string out;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (!out.empty()) out += ' ';
        const PalaceBox& box = sheet.Palace(pos);
        if (box.Empty()) {
            out += '-';
            continue;
        }
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so compile
        // only in functions returning void.
        EXPECT_EQ(box.Size(), 1u) << "palace " << pos;
        EXPECT_EQ(box[0].lead, 33);
        EXPECT_EQ(box[0].trail, 0);
        out += box[0].text;
    }
    return out;
}

// The life position goes straight into the sheet, so the table can also pass 0 and 13, which lie
// outside the ring. Bureau 3 forward from 4 gives 3 at 4, 83 at 12 and, past the end of the ring,
// 93 at 1.
ChartSheet Decades(int bureau, ChartDirection direction, RingPos life) {
    ChartSheet sheet;
    sheet.lifePalacePos = life;
    ChartState state;
    state.bureauNumber = bureau;
    state.direction = direction;
    AppendDecadeLimits({}, sheet, state);
    return sheet;
}

TEST(DecadeLimits, TenNumbersFromTheLifePalace) {
    using enum ChartDirection;
    struct Case { int bureau; ChartDirection direction; RingPos life; const char* numbers; };
    constexpr Case kCases[] = {
        //                          Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi Ti Suu
        {6, Forward, 1, "6 16 26 36 46 56 66 76 86 96 - -"},
        {6, Backward, 1, "6 - - 96 86 76 66 56 46 36 26 16"},
        {2, Backward, 12, "- - 92 82 72 62 52 42 32 22 12 2"},
        {6, Forward, 12, "16 26 36 46 56 66 76 86 96 - - 6"},
        {3, Forward, 4, "93 - - 3 13 23 33 43 53 63 73 83"},
        {4, Backward, 11, "- 94 84 74 64 54 44 34 24 14 4 -"},
        {5, Forward, 7, "65 75 85 95 - - 5 15 25 35 45 55"},
        // nothing without a bureau or a life palace
        {0, Forward, 1, "- - - - - - - - - - - -"},
        {1, Forward, 1, "- - - - - - - - - - - -"},
        {7, Forward, 1, "- - - - - - - - - - - -"},
        {6, Forward, 0, "- - - - - - - - - - - -"},
        {6, Forward, 13, "- - - - - - - - - - - -"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("bureau " + std::to_string(c.bureau) + " life " + std::to_string(c.life) +
                     (c.direction == Forward ? " forward" : " backward"));
        EXPECT_EQ(NumbersByPalace(Decades(c.bureau, c.direction, c.life)), c.numbers);
    }
}

TEST(DecadeLimits, LineIsAppendedLastAndPaddedTo33) {
    ChartSheet sheet;
    sheet.lifePalacePos = 1;
    sheet.Palace(1).Append({0, "ME^NH", 0});
    ChartState state;
    state.bureauNumber = 2;
    AppendDecadeLimits({}, sheet, state);
    ASSERT_EQ(sheet.Palace(1).Size(), 2u);
    EXPECT_EQ(sheet.Palace(1)[1].Render(), std::string(33, ' ') + "2");
    EXPECT_EQ(sheet.Palace(1)[1].Length(), 34u);
    // Palace 2 holds 12, hence 33 + 2. This relies on the default direction being forward: going
    // backward from 1, palace 2 would be one of the two without a number.
    EXPECT_EQ(sheet.Palace(2)[0].Length(), 35u);
}

// A decade's start is read back only from a line at column 33 holding one of the decade
// table's numbers; texts beside those numbers, or at another column, are no decade.
TEST(DecadeLimits, StartIsReadOnlyFromTheTablesNumbers) {
    struct StartCase { std::uint8_t lead; std::string_view text; std::uint8_t trail; int start; };
    // clang-format off
    constexpr StartCase kCases[] = {
        {33, "2", 0, 2},   {33, "6", 0, 6},   {33, "12", 0, 12}, {33, "96", 0, 96}, {33, "54", 0, 54},
        {33, "1", 0, 0},   {33, "7", 0, 0},   {33, "0", 0, 0},   {33, "02", 0, 0},  {33, "97", 0, 0},
        {33, "10", 0, 0},  {33, "106", 0, 0}, {33, "", 0, 0},    {33, "2 ", 0, 0},  {33, "a2", 0, 0},
        {32, "12", 0, 0},  {33, "12", 1, 0},  {0, "12", 0, 0},
    };
    // clang-format on
    for (const StartCase& c : kCases) {
        // The braces widen the std::uint8_t values to int; streamed as they are, they would print
        // as characters.
        SCOPED_TRACE(::testing::Message() << int{c.lead} << " '" << c.text << "' " << int{c.trail});
        PalaceBox box;
        // Another line comes first, so the start has to be found further down. 54 counts as 4 + 5
        // * 10, while 97 would need a bureau 7 and 106 an eleventh step.
        box.Append({0, "ME^NH", 0});
        box.Append({c.lead, c.text, c.trail});
        EXPECT_EQ(DecadeStartIn(box), c.start);
    }
}

}  // namespace
}  // namespace orvan
