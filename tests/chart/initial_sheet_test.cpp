// The whole sheet of the initial birth data (Giap Ti, day 1, month 1, the Ti hour, Nam):
// every palace line by line with its spaces, the centre texts and the small limits.

#include <gtest/gtest.h>

#include <vector>

#include "chart/chart_sheet.h"
#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

// The expected lines of one palace. Their order and number both count: an entry with empty text,
// like the one at lead 28 under Dan, is still a line of its own. The palaces from Dan to Hoi end
// with a decade number at lead 33, running from 6 to 96, while Ti and Suu have none because the
// decades stop after ten palaces.
struct PalaceRows { Branch palace; std::vector<PalaceLine> lines; };

// clang-format off
const std::vector<PalaceRows> kInitialPalaces = {
    //  lead  text  trail, top to bottom
    {Branch::Dan, {
        { 0, "ME^NH", 0},
        { 0, "(THA^N)", 0},
        {28, "", 0},
        { 0, "Tang Mo^n", 0},
        { 0, "Lo^c To^`n", 0},
        { 0, "Ba'c Si~", 0},
        { 0, "Tra`ng Sinh", 0},
        { 0, "Phong Ca'o", 0},
        {49, "Co^ Tha^`n", 0},
        { 0, "Thie^n Ma~", 0},
        {49, "Ho?a Tinh", 0},
        { 0, "Thie^n Ta`i'", 0},
        { 0, "Thie^n Tho.", 0},
        {33, "6", 0},
    }},
    {Branch::Mao, {
        { 0, "PHU.", 0},
        {28, "", 0},
        { 0, "Thie^'u A^m", 0},
        { 0, "Ho^`ng Loan", 0},
        { 0, "Lu*.c Si~", 0},
        { 0, "Ki`nh Du*o*ng", 0},
        { 0, "Mo^.c Du.c", 0},
        {33, "16", 0},
    }},
    {Branch::Thin, {
        { 0, "PHU'C", 0},
        {28, "THIE^N -DO^`NG", 0},
        { 0, "Quan Phu`", 0},
        { 0, "Long Tri`", 0},
        { 0, "Thanh Long", 0},
        { 0, "Quan -Do*'i", 0},
        { 0, "Ta? Phu`", 0},
        { 0, "Va(n  Khu'c", 0},
        { 0, "Hoa Cai'", 0},
        { 0, "Tam Thai", 0},
        {49, "Thie^n La", 0},
        {33, "26", 0},
    }},
    {Branch::Ty, {
        { 0, "DIE^`N", 0},
        {27, "VU~ KHU'C", 0},
        {27, "PHA' QUA^N", 1},
        { 0, "Tu*? Phu`", 0},
        { 0, "Nguye^t Du*'c", 0},
        { 0, "Tie^u? Hao", 0},
        { 0, "Thie^n Tru`", 0},
        { 0, "Va(n Tinh", 0},
        { 0, "La^m Quan", 0},
        {49, "Pha' Toa'i", 0},
        {49, "Kie^'p Sa't", 0},
        { 0, "Thie^n Qui'", 0},
        {27, "Ho'a Khoa", 0},
        {27, "Ho'a Quye^`n", 1},
        {33, "36", 0},
    }},
    {Branch::Ngo, {
        { 0, "QUAN", 0},
        {27, "THA'I DU*O*NG", 0},
        { 0, "Tue^' Pha'", 0},
        { 0, "Thie^n Hu*", 0},
        {49, "Thie^n Kho^'c", 0},
        { 0, "Tu*o*'ng Qua^n", 0},
        { 0, "-De^' Vu*o*.ng", 0},
        { 0, "Thai Phu.", 0},
        {27, "Ho'a Ky.", 0},
        {33, "46", 0},
    }},
    {Branch::Mui, {
        { 0, "NO^", 0},
        {27, "THIE^N PHU?", 0},
        { 0, "Long Du*'c", 0},
        { 0, "Ta^'u Thu*", 0},
        {49, "-Du*o*`ng Phu`", 0},
        { 0, "Thie^n Quan", 0},
        { 0, "Thie^n Vie^.t", 0},
        { 0, "Suy", 0},
        {49, "-Di.a Gia?i", 0},
        {49, "Thie^n Thu*o*ng", 0},
        {33, "56", 0},
    }},
    {Branch::Than, {
        { 0, "THIE^N DI", 0},
        {59, "TRIE^.T", 0},
        {28, "THIE^N CO*", 0},
        {28, "THA'I A^M", 0},
        { 0, "Ba.ch Ho^?", 0},
        { 0, "Phi Lie^m", 0},
        { 0, "Be^.nh", 0},
        {49, "Thie^n Gia?i", 0},
        {33, "66", 0},
    }},
    {Branch::Dau, {
        { 0, "TA^.T", 0},
        {59, "TRIE^.T", 0},
        {28, "TU* VI", 0},
        {28, "THAM LANG", 0},
        { 0, "Phu'c Du*'c", 0},
        { 0, "Thie^n Du*'c", 0},
        { 0, "Thie^n Hy?", 0},
        { 0, "Hy? Tha^`n", 0},
        {49, "Lu*u Ha`", 0},
        { 0, "Thie^n Phu'c", 0},
        { 0, "Tu*?", 0},
        {49, "Thie^n Hi`nh", 0},
        { 0, "-Da`o Hoa", 0},
        { 0, "A^n Quang", 0},
        {49, "Thie^n Su*'", 0},
        {33, "76", 0},
    }},
    {Branch::Tuat, {
        { 0, "TA`I", 0},
        {59, "TUA^`N", 0},
        {28, "CU* MO^N", 0},
        { 0, "Die^'u Kha'ch", 0},
        { 0, "Phu*o*.ng ca'c", 0},
        { 0, "Gia?i Tha^`n", 0},
        { 0, "Be^.nh Phu`", 0},
        { 0, "Quo^'c A^'n", 0},
        { 0, "Mo^.", 0},
        { 0, "Hu*~u Ba^.t", 0},
        { 0, "Va(n  Xu*o*ng", 0},
        {49, "Qua? Tu'", 0},
        {49, "Linh Tinh", 0},
        { 0, "Ba't To.a", 0},
        {49, "-Di.a Vo~ng", 0},
        {33, "86", 0},
    }},
    {Branch::Hoi, {
        { 0, "TU*?", 0},
        {59, "TUA^`N", 0},
        {28, "THIE^N TU*O*'NG", 0},
        { 0, "Tru*.c Phu`", 0},
        { 0, "-Da.i Hao", 0},
        { 0, "Tuye^.t", 0},
        {49, "-Di.a Kho^ng", 0},
        {49, "-Di.a Kie^'p", 0},
        {33, "96", 0},
    }},
    {Branch::Ti, {
        { 0, "PHU THE^", 0},
        {28, "THIE^N LU*O*NG", 0},
        { 0, "Tha'i Tue^'", 0},
        { 0, "Phu.c Binh", 0},
        { 0, "Thai", 0},
        { 0, "-Da^u? Qua^n", 0},
    }},
    {Branch::Suu, {
        { 0, "HUYNH", 0},
        {28, "LIE^M TRINH", 0},
        {27, "THA^'T SA'T", 0},
        { 0, "Thie^'u Du*o*ng", 0},
        { 0, "Thie^n Kho^ng", 0},
        { 0, "Quan Phu?", 0},
        { 0, "-Da` La", 0},
        { 0, "Thie^n Kho^i", 0},
        { 0, "Du*o*~ng", 0},
        {49, "Thie^n Y", 0},
        {49, "Thie^n Rieu", 0},
        {28, "Ho'a Lo^.c", 0},
    }},
};

// Small-limit text of each palace, by RingPos from Dan.
constexpr std::string_view kInitialSmallLimits[kPalaceCount] = {
    "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi", "Ti", "Suu", "Dan", "Mao"};
// clang-format on

TEST(InitialSheet, CentreTextsAndSmallLimits) {
    ChartSheet sheet;
    // The expected values belong to the defaults of ChartInput, so changing a default means
    // working out the tables above again. ASSERT ends the test on a refusal, as comparing a sheet
    // that was not built would only add noise.
    ASSERT_EQ(BuildChart(ChartInput{}, sheet), ChartResult::Accepted);
    // Giap is a yang stem and the default sex is Nam, which gives the two halves of the label.
    EXPECT_EQ(sheet.yinYangLabel, "Duong Nam");
    EXPECT_EQ(sheet.destinyElement, "Kim Me^.nh");
    // Follows from the life palace checked next: Giap with the life palace in Dan is bureau 6. The
    // same 6 is the first decade number, shown in Dan, and puts the growth stage Tra`ng Sinh there
    // too.
    EXPECT_EQ(sheet.bureau, "HOA? LU.C CU.C");
    EXPECT_EQ(sheet.lifePalacePos, PosOf(Branch::Dan));
    // Positions count from 1 and the array from 0. The small limits run forward one branch per
    // palace, starting at Thin in Dan, so the text at a position is the branch two places on:
    // position 11 (Ti) wraps round to Dan.
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        EXPECT_EQ(sheet.SmallLimit(pos), kInitialSmallLimits[pos - 1]) << Name(BranchAt(pos));
}

TEST(InitialSheet, EveryPalaceLineByLine) {
    ChartSheet sheet;
    ASSERT_EQ(BuildChart(ChartInput{}, sheet), ChartResult::Accepted);
    // The loop below visits just the palaces listed in the table, so without this check an entry
    // dropped from it would go unnoticed.
    ASSERT_EQ(kInitialPalaces.size(), static_cast<std::size_t>(kPalaceCount));
    for (const PalaceRows& rows : kInitialPalaces) {
        SCOPED_TRACE(Name(rows.palace));
        std::vector<std::string> expected;
        // Expected and actual lines go through the helpers' text form, so a mismatch is reported
        // as readable strings.
        for (const PalaceLine& line : rows.lines) expected.push_back(testing::Notation(line));
        // Comparing complete lists also catches lines that are extra, missing or in another order,
        // which matters because each placing step appends below what is already there.
        EXPECT_EQ(testing::Lines(sheet.Palace(rows.palace)), expected);
    }
}

// The window keeps its sheet: a second run of the same input gives the same sheet.
TEST(InitialSheet, SameAfterARunOnAUsedSheet) {
    // One sheet is built once; the other first takes a different chart and then the same input as
    // the first.
    ChartSheet once;
    ChartSheet twice;
    BuildChart(ChartInput{}, once);
    ChartInput other;
    other.yearStem = "Qui";
    // Qui and Hoi are both yin. A pair of mixed parity would be rejected, and the sheet would not
    // be filled by a second chart as this test needs.
    other.yearBranch = "Hoi";
    other.lunarDay = "17";
    BuildChart(other, twice);
    BuildChart(ChartInput{}, twice);
    // Placing steps append to the palaces, so lines left over from the Qui Hoi run would show up
    // here as extras if BuildChart did not start from emptied palaces.
    EXPECT_EQ(testing::AllLines(twice), testing::AllLines(once));
    EXPECT_EQ(twice.smallLimits, once.smallLimits);
    // Worth its own check, because SetBureau writes the text only when a table row fits and
    // otherwise keeps what was there.
    EXPECT_EQ(twice.bureau, once.bureau);
}

}  // namespace
}  // namespace orvan
