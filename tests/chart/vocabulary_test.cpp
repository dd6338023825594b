/*
 * Pins down the rules for reading numbers and hours from text, stepping round the twelve palaces,
 * and judging a year's stem, branch and sex. The tests are table driven and share no state. The
 * last one sends its inputs through BuildChart and, when they are accepted, through
 * WriteYinYangLabel, then reads the direction back from the label, so the three must agree.
 */
#include "chart/vocabulary.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_sheet.h"
#include "chart/year_label.h"

namespace orvan {
namespace {

// Reading stops at the first character that does not fit, so "1a" gives 1 and "- 3" gives 0.
// Saturation goes by value, not by length: 999999999 is kept and 1000000000 becomes kParseLimit,
// yet a long run of zeros before 12 still gives 12.
TEST(ParseNumber, LeadingBlanksSignDigitsAndSaturation) {
    struct Case { const char* text; int value; };
    constexpr Case kCases[] = {
        {"", 0},        {"ab", 0},       {"-", 0},         {"+", 0},        {"1a", 1},
        {"-3", -3},     {"+7", 7},       {"07", 7},        {" 7", 7},       {"\t\n 7", 7},
        {"- 3", 0},     {"7 8", 7},      {"--3", 0},       {"30", 30},      {"99", 99},
        {"999999999", 999'999'999},      {"1000000000", kParseLimit},
        {"2147483648", kParseLimit},     {"99999999999999999999999", kParseLimit},
        {"-99999999999999999999999", -kParseLimit},
        {"00000000000000000000000012", 12},
    };
    for (const Case& c : kCases) EXPECT_EQ(ParseNumber(c.text), c.value) << "'" << c.text << "'";
}

// Where a name stands in the text does not matter: "Hoi Ti" and "TiHoi" both give 11, because Hoi
// comes after Ti in branch order. Text with no branch name gives 0, the same index as Ti.
TEST(HourIndex, LatestBranchNameInBranchOrderWins) {
    int expected = 0;
    for (std::string_view item : kHourItems) EXPECT_EQ(HourIndex(item), expected++) << item;
    struct Case { const char* text; int index; };
    constexpr Case kCases[] = {
        {"", 0},    {"noon", 0},  {"(ti)", 0},  {"Hoi Ti", 11}, {"TiHoi", 11},
        {"Suu Dan", 2}, {"Thin", 4}, {"Than", 8}, {"Ty", 5},    {"Dau Mao", 9},
    };
    for (const Case& c : kCases) EXPECT_EQ(HourIndex(c.text), c.index) << "'" << c.text << "'";
}

TEST(Ring, PositionsWrapAndMatchTheBranches) {
    // RingPos 1..12 from Dan, clockwise.
    constexpr Branch kRing[] = {Branch::Dan, Branch::Mao, Branch::Thin, Branch::Ty,
                                Branch::Ngo, Branch::Mui, Branch::Than, Branch::Dau,
                                Branch::Tuat, Branch::Hoi, Branch::Ti, Branch::Suu};
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        EXPECT_EQ(BranchAt(pos), kRing[pos - 1]) << pos;
        EXPECT_EQ(PosOf(kRing[pos - 1]), pos) << pos;
    }
    struct Case { RingPos from; int steps; RingPos to; };
    // Steps may exceed a full turn either way. From 1, minus 13 is one whole turn and one step
    // back, which gives 12.
    constexpr Case kMoves[] = {{12, 1, 1}, {1, -1, 12}, {1, -13, 12}, {5, 24, 5}, {11, 3, 2}, {2, -14, 12}};
    for (const Case& c : kMoves) EXPECT_EQ(Move(c.from, c.steps), c.to) << c.from << " " << c.steps;
}

TEST(YearLabel, ParityCheckLabelAndDirection) {
    struct Case {
        const char* stem;
        const char* branch;
        const char* sex;
        ChartResult result;
        const char* label;  // after the run; "before" when untouched
        ChartDirection direction;
    };
    using enum ChartDirection;
    using enum ChartResult;
    // Only two known names of unequal parity are rejected; an unknown stem or branch passes. Any
    // sex other than "Nam" is labelled Nu. The direction column is not read for rejected rows.
    constexpr Case kCases[] = {
        {"Giap", "Ti", "Nam", Accepted, "Duong Nam", Forward},
        {"Qui", "Hoi", "Nu", Accepted, "Am Nu", Forward},
        {"Qui", "Hoi", "Nam", Accepted, "Am Nam", Backward},
        {"Giap", "Ti", "nam", Accepted, "Duong Nu", Backward},
        {"Giap", "Ti", "", Accepted, "Duong Nu", Backward},
        {"giap", "Suu", "Nam", Accepted, "Duong Nam", Forward},
        {"Dinh", "xx", "Nu", Accepted, "Am Nu", Forward},
        {"Tan", "", "Nam", Accepted, "Am Nam", Backward},
        {"Giap", "Suu", "Nam", Rejected, "before", Forward},
        {"At", "Ti", "Nu", Rejected, "before", Forward},
        {"Nham", "Hoi", "Nam", Rejected, "before", Forward},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.branch + " " + c.sex);
        ChartInput in;
        in.yearStem = c.stem;
        in.yearBranch = c.branch;
        in.sex = c.sex;
        ChartSheet sheet;
        // A preset text shows whether a rejected run left the label alone.
        sheet.yinYangLabel = "before";
        EXPECT_EQ(BuildChart(in, sheet), c.result);
        EXPECT_EQ(sheet.yinYangLabel, c.label);
        if (c.result == Accepted) {
            ChartState state;
            WriteYinYangLabel(in, sheet, state);
            EXPECT_EQ(state.direction, c.direction);
            EXPECT_EQ(DirectionOfLabel(sheet.yinYangLabel), c.direction);
        }
    }
    EXPECT_EQ(kRejectedMessage, "Can Chi Ko Ha.p");
}

}  // namespace
}  // namespace orvan
