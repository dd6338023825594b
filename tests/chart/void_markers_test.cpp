/*
 * Checks which palaces receive the Triet and Tuan markers, in which column, and in what order when
 * both fall in one palace. A helper runs the two append steps on a fresh sheet, and the first test
 * compares all twelve palaces with a table. The second test runs the Tuan step alone and works out
 * the expected pair by arithmetic for each year of the cycle.
 */
#include "chart/void_markers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::Lines;
using enum Branch;

// Triet is appended before Tuan, and the expected lists rely on that order wherever a palace holds
// both.
ChartSheet Markers(std::string stem, std::string branch) {
    ChartInput in;
    in.yearStem = std::move(stem);
    in.yearBranch = std::move(branch);
    ChartSheet sheet;
    ChartState state;
    AppendTriet(in, sheet, state);
    AppendTuan(in, sheet, state);
    return sheet;
}

// The bracketed number is the line's lead, in the notation that Lines returns.
const std::string kTriet59 = R"([59] "TRIE^.T")";
const std::string kTriet2 = R"([2] "TRIE^.T")";
const std::string kTuan59 = R"([59] "TUA^`N")";
const std::string kTuan2 = R"([2] "TUA^`N")";

TEST(VoidMarkers, PalacesLinesAndOrder) {
    struct Case {
        const char* stem;
        const char* branch;
        std::map<Branch, std::vector<std::string>> palaces;  // every other palace stays empty
    };
    const Case kCases[] = {
        {"Giap", "Ti", {{Than, {kTriet59}}, {Dau, {kTriet59}}, {Tuat, {kTuan59}}, {Hoi, {kTuan59}}}},
        {"Giap", "Tuat", {{Than, {kTriet59, kTuan59}}, {Dau, {kTriet59, kTuan59}}}},
        {"At", "Dau", {{Ngo, {kTriet59, kTuan59}}, {Mui, {kTriet2, kTuan2}}}},
        {"Qui", "Hoi", {{Suu, {kTriet59, kTuan59}}, {Ti, {kTriet2, kTuan2}}}},
        {"Binh", "Ngo", {{Thin, {kTriet59}}, {Ty, {kTriet59}}, {Dan, {kTuan59}}, {Mao, {kTuan59}}}},
        {"Nham", "Ti", {{Dan, {kTriet59, kTuan59}}, {Mao, {kTriet59, kTuan59}}}},
        // a valid stem with no branch: Triet only
        {"Canh", "ngo", {{Ngo, {kTriet59}}, {Mui, {kTriet2}}}},
        // texts that are no names but join to a cycle name: Tuan only
        {"GiapT", "i", {{Tuat, {kTuan59}}, {Hoi, {kTuan59}}}},
        {"", "QuiMui", {{Than, {kTuan59}}, {Dau, {kTuan59}}}},
        {"giap", "Ti", {}},
        {"Giap ", "Ti", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("'") + c.stem + "' '" + c.branch + "'");
        const ChartSheet sheet = Markers(c.stem, c.branch);
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            // A palace missing from the case must be empty, so a stray marker anywhere fails the
            // test.
            const auto it = c.palaces.find(BranchAt(pos));
            const std::vector<std::string> expected =
                it == c.palaces.end() ? std::vector<std::string>{} : it->second;
            EXPECT_EQ(Lines(sheet.Palace(pos)), expected) << Name(BranchAt(pos));
        }
    }
}

// Over the whole cycle: the Tuan pair is the two branches after the Qui year that closes
// the year's ten-year group; the right palace of a side-by-side pair takes column 2.
TEST(VoidMarkers, TuanOverTheSixtyYearCycle) {
    for (int year = 0; year < 60; ++year) {
        const auto stem = static_cast<Stem>(year % 10);
        const auto branch = static_cast<Branch>(year % 12);
        SCOPED_TRACE(std::string(Name(stem)) + std::string(Name(branch)));
        ChartInput in;
        in.yearStem = std::string(Name(stem));
        in.yearBranch = std::string(Name(branch));
        ChartSheet sheet;
        ChartState state;
        AppendTuan(in, sheet, state);
        // Counts on from the year's stem to Qui, stem 9. For At Dau this is (9 + 9 - 1) % 12 = 5,
        // or Ty, so the pair is Ngo and Mui. The sum cannot go negative, since a stem is at most
        // 9.
        const int quiBranch = (Value(branch) + 9 - Value(stem)) % 12;
        const Branch first = static_cast<Branch>((quiBranch + 1) % 12);
        const Branch second = static_cast<Branch>((quiBranch + 2) % 12);
        ASSERT_EQ(testing::LineCount(sheet), 2u);
        for (Branch b : {first, second}) {
            // Stem and branch share parity, so the first of the pair is an even branch. The pairs
            // Ngo-Mui and Ti-Suu are the two with a palace in column 2.
            const bool right = b == Mui || b == Ti;
            EXPECT_EQ(Lines(sheet.Palace(b)), std::vector<std::string>{right ? kTuan2 : kTuan59})
                << Name(b);
        }
    }
}

}  // namespace
}  // namespace orvan
