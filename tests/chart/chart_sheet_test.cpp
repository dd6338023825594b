// What a run keeps, replaces and leaves alone on a sheet that persists between runs.

#include "chart/chart_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::AllLines;
using testing::Lines;

ChartInput Input(std::string stem, std::string branch, std::string day, std::string month,
                 int hourIndex, std::string sex) {
    ChartInput in;
    in.yearStem = std::move(stem);
    in.yearBranch = std::move(branch);
    in.lunarDay = std::move(day);
    in.lunarMonth = std::move(month);
    in.hour = std::string(kHourItems[static_cast<std::size_t>(hourIndex)]);
    in.sex = std::move(sex);
    return in;
}

struct Snapshot {
    std::vector<std::string> lines;
    std::string label, element, bureau;
    std::array<std::string, kPalaceCount> smallLimits;
    RingPos lifePalacePos;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const ChartSheet& s) {
    return {AllLines(s), s.yinYangLabel, s.destinyElement, s.bureau, s.smallLimits, s.lifePalacePos};
}

bool AnyLine(const ChartSheet& sheet, auto predicate) {
    for (const PalaceBox& box : sheet.palaces)
        if (std::ranges::any_of(box.Lines(), predicate)) return true;
    return false;
}

TEST(ChartSheet, RejectedRunChangesNothing) {
    ChartSheet sheet;
    ASSERT_EQ(BuildChart(ChartInput{}, sheet), ChartResult::Accepted);
    const Snapshot before = Take(sheet);
    for (const char* branch : {"Suu", "Hoi"}) {
        EXPECT_EQ(BuildChart(Input("Giap", branch, "9", "4", 3, "Nu"), sheet), ChartResult::Rejected);
        EXPECT_EQ(Take(sheet), before) << branch;
    }
    EXPECT_EQ(BuildChart(Input("At", "Ti", "9", "4", 3, "Nu"), sheet), ChartResult::Rejected);
    EXPECT_EQ(Take(sheet), before);
}

TEST(ChartSheet, SecondAcceptedRunLeavesNoneOfTheFirstRunsLines) {
    const ChartInput first{};
    const ChartInput second = Input("Qui", "Hoi", "15", "7", 6, "Nu");
    for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
        ChartSheet reused;
        ASSERT_EQ(BuildChart(a, reused), ChartResult::Accepted);
        ASSERT_EQ(BuildChart(b, reused), ChartResult::Accepted);
        ChartSheet fresh;
        ASSERT_EQ(BuildChart(b, fresh), ChartResult::Accepted);
        EXPECT_EQ(Take(reused), Take(fresh)) << a.yearStem << " then " << b.yearStem;
    }
}

// Month "ab" with the Hoi hour: LifeCode 1, so no palace names, no bureau and nothing that
// hangs on the bureau; the texts and lifePalacePos stay as the first run left them.
TEST(ChartSheet, RunWithoutLifePalaceKeepsThePreviousTexts) {
    ChartSheet sheet;
    ASSERT_EQ(BuildChart(ChartInput{}, sheet), ChartResult::Accepted);
    ASSERT_EQ(BuildChart(Input("Giap", "Ti", "1", "ab", 11, "Nam"), sheet), ChartResult::Accepted);
    EXPECT_EQ(sheet.lifePalacePos, 1);
    EXPECT_EQ(sheet.bureau, "HOA? LU.C CU.C");
    EXPECT_EQ(sheet.destinyElement, "Kim Me^.nh");
    EXPECT_EQ(sheet.yinYangLabel, "Duong Nam");
    EXPECT_FALSE(AnyLine(sheet, [](const PalaceLine& l) { return l.text == "ME^NH"; }));
    EXPECT_FALSE(AnyLine(sheet, [](const PalaceLine& l) { return l.text == "TU* VI"; }));
    EXPECT_FALSE(AnyLine(sheet, [](const PalaceLine& l) { return l.lead == 33; }));
    // BodyCode 11: the Ti palace, and with no name it is that palace's first line.
    ASSERT_FALSE(sheet.Palace(Branch::Ti).Empty());
    EXPECT_EQ(sheet.Palace(Branch::Ti)[0], (PalaceLine{0, "(THA^N)", 0}));
    EXPECT_TRUE(AnyLine(sheet, [](const PalaceLine& l) { return l.text == "TRIE^.T"; }));
}

TEST(ChartSheet, UnknownStemKeepsElementAndBureauAndPlacesNoVoidMarker) {
    ChartSheet sheet;
    ASSERT_EQ(BuildChart(Input("Qui", "Hoi", "1", "1", 0, "Nu"), sheet), ChartResult::Accepted);
    ASSERT_EQ(sheet.destinyElement, "Thu?y Me^.nh");
    const std::string bureau = sheet.bureau;
    ASSERT_FALSE(bureau.empty());
    ASSERT_EQ(BuildChart(Input("giap", "Ti", "1", "1", 0, "Nam"), sheet), ChartResult::Accepted);
    EXPECT_EQ(sheet.yinYangLabel, "Duong Nam");
    EXPECT_EQ(sheet.destinyElement, "Thu?y Me^.nh");
    EXPECT_EQ(sheet.bureau, bureau);
    EXPECT_FALSE(AnyLine(sheet, [](const PalaceLine& l) {
        return l.text == "TRIE^.T" || l.text == "TUA^`N";
    }));
    EXPECT_EQ(sheet.Palace(Branch::Dan)[0].text, "ME^NH");
}

// Month "13" with the Ti hour has no life palace and puts the body in Dan; "(THA^N)" is
// Dan's first line only when no void marker of the year stands there.
TEST(ChartSheet, BodyMarkerInUnnamedDanStandsBelowVoidMarkers) {
    const std::string triet = testing::Notation({59, "TRIE^.T", 0});
    const std::string tuan = testing::Notation({59, "TUA^`N", 0});
    const std::string body = testing::Notation({0, "(THA^N)", 0});
    struct Case { const char* stem; const char* branch; std::vector<std::string> top; };
    const Case kCases[] = {
        {"Giap", "Ti", {body}},
        {"Dinh", "Mao", {triet, body}},
        {"Nham", "Than", {triet, body}},
        {"Nham", "Ti", {triet, tuan, body}},
        {"Giap", "Thin", {tuan, body}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.branch);
        ChartSheet sheet;
        const ChartInput in = Input(c.stem, c.branch, "1", "13", 0, "Nam");
        ASSERT_EQ(BuildChart(in, sheet), ChartResult::Accepted);
        std::vector<std::string> dan = Lines(sheet.Palace(Branch::Dan));
        ASSERT_GE(dan.size(), c.top.size());
        dan.resize(c.top.size());
        EXPECT_EQ(dan, c.top);
    }
}

}  // namespace
}  // namespace orvan
