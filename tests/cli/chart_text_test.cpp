#include "cli/chart_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace orvan::cli {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where a text stands in the grid: the band (0..3, counted by the borders above it,
// since every band but the centre's starts with a border line) and its offset.
struct Found { int band = -1; std::size_t line = 0, offset = std::string::npos; };

Found Locate(const std::vector<std::string>& lines, std::string_view text) {
    Found f;
    int borders = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("-")) {
            ++borders;
            continue;
        }
        if (const std::size_t at = lines[i].find(text); at != std::string::npos)
            return {borders - 1, i, at};
    }
    return f;
}

// The palace cells as the chart window lays them out (row and column from the top left).
struct CellCase { RingPos pos; int row, column; std::string_view text; };
constexpr CellCase kCells[] = {
    {1, 3, 0, "P1 Dan"},  {2, 2, 0, "P2 Mao"},  {3, 1, 0, "P3 Thin"}, {4, 0, 0, "P4 Ty"},
    {5, 0, 1, "P5 Ngo"},  {6, 0, 2, "P6 Mui"},  {7, 0, 3, "P7 Than"}, {8, 1, 3, "P8 Dau"},
    {9, 2, 3, "P9 Tuat"}, {10, 3, 3, "P10 Hoi"}, {11, 3, 2, "P11 Ti"}, {12, 3, 1, "P12 Suu"},
};
constexpr std::size_t kStride = kMinCellWidth + 1;  // a cell and its separator

TEST(ChartText, PalacesStandInTheirCells) {
    ChartSheet sheet;
    for (const CellCase& c : kCells) {
        sheet.Palace(c.pos).Append({0, "top", 0});
        sheet.Palace(c.pos).Append({49, c.text, 0});
    }
    const std::vector<std::string> lines = SplitLines(RenderChartText(sheet, ChartInput{}));
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(c.text);
        const Found f = Locate(lines, c.text);
        EXPECT_EQ(f.band, c.row);
        // 49 leading spaces are shown as 24.
        EXPECT_EQ(f.offset, static_cast<std::size_t>(c.column) * kStride + 24);
        EXPECT_EQ(lines[f.line - 1].substr(static_cast<std::size_t>(c.column) * kStride, 3), "top");
    }
}

TEST(ChartText, LeadingSpacesAreHalvedAndKeepTheirOrder) {
    struct LeadCase { std::uint8_t lead; std::size_t shown; std::string_view text; };
    constexpr LeadCase kLeads[] = {{0, 0, "a0"}, {2, 1, "a2"}, {27, 13, "a27"}, {28, 14, "a28"},
                                   {33, 16, "a33"}, {49, 24, "a49"}, {59, 29, "a59"}};
    ChartSheet sheet;
    for (const LeadCase& c : kLeads) sheet.Palace(Branch::Ty).Append({c.lead, c.text, 1});
    const std::vector<std::string> lines = SplitLines(RenderChartText(sheet, ChartInput{}));
    std::size_t previous = 0;
    for (const LeadCase& c : kLeads) {
        SCOPED_TRACE(c.text);
        const Found f = Locate(lines, c.text);
        EXPECT_EQ(f.band, 0);
        EXPECT_EQ(f.offset, c.shown);
        EXPECT_GT(f.line, previous);
        previous = f.line;
    }
}

TEST(ChartText, BordersCarryBranchAndSmallLimit) {
    ChartSheet sheet;
    sheet.SmallLimit(PosOf(Branch::Dan)) = "Thin";
    sheet.SmallLimit(PosOf(Branch::Hoi)) = "Suu";
    const std::vector<std::string> lines = SplitLines(RenderChartText(sheet, ChartInput{}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(0, 6), "-- Ty ");
    // The bottom band's border: Dan's cell ends with its small limit, Hoi's too.
    const auto bottom = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.starts_with("-- Dan "); });
    ASSERT_NE(bottom, lines.end());
    EXPECT_EQ(bottom->substr(kMinCellWidth - 8, 9), " Thin --+");
    EXPECT_TRUE(bottom->ends_with(" Suu --"));
    EXPECT_NE(bottom->find("+-- Ti ---"), std::string::npos);
}

TEST(ChartText, FitsA160ColumnTerminal) {
    ChartSheet sheet;
    // The widest lines the tables hold: 59 spaces with a marker, 49 with the longest minor star.
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        sheet.Palace(pos).Append({59, "TRIE^.T", 0});
        sheet.Palace(pos).Append({49, "Thie^n Thu*o*ng", 0});
        sheet.Palace(pos).Append({27, "PHA' QUA^N", 1});
    }
    ChartInput input;
    input.name = std::string(300, 'x');
    const std::string text = RenderChartText(sheet, input);
    for (const std::string& line : SplitLines(text)) EXPECT_LE(line.size(), 160u) << line;
    // Nothing is cut: each palace shows both wide lines whole.
    for (std::string_view wide : {"TRIE^.T", "Thie^n Thu*o*ng"}) {
        int count = 0;
        for (std::size_t at = text.find(wide); at != std::string::npos; at = text.find(wide, at + 1))
            ++count;
        EXPECT_EQ(count, kPalaceCount) << wide;
    }
}

TEST(ChartText, CentreShowsTheDataAndTheThreeTexts) {
    ChartSheet sheet;
    sheet.yinYangLabel = "Am Nu";
    sheet.destinyElement = "Kim Me^.nh";
    sheet.bureau = "HOA? LU.C CU.C";
    ChartInput input;
    input.name = "Lan\tAnh\n";  // control characters must not break the grid
    input.yearStem = "Qui";
    input.yearBranch = "Hoi";
    const std::string text = RenderChartText(sheet, input);
    for (std::string_view part : {"Name: Lan Anh", "Na(m: Qui Hoi", "Gio*`: 11:00 - 12:59 (Ti)",
                                  "Tuoi: Am Nu", "Menh: Kim Me^.nh", "Cuc:  HOA? LU.C CU.C"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Every row is as wide as the grid or trimmed shorter: no row runs past the right edge.
    for (const std::string& line : SplitLines(text)) EXPECT_LE(line.size(), 4 * kStride - 1);
}

TEST(DisplayWidth, CountsCharactersNotBytes) {
    EXPECT_EQ(DisplayWidth("Thie^n"), 6u);
    EXPECT_EQ(DisplayWidth("Thi\xC3\xAA" "n"), 5u);         // precomposed e with circumflex
    EXPECT_EQ(DisplayWidth("Thie\xCC\x82n"), 5u);           // e followed by a combining circumflex
    EXPECT_EQ(DisplayWidth(""), 0u);
}

}  // namespace
}  // namespace orvan::cli
