// Every valid birth input (10 stems x 6 branches of their parity x 30 days x 12 months x
// 12 hours x 2 sexes) checked for the counts and positions every chart must show.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "chart/chart_sheet.h"
#include "chart/year_branch_stars.h"
#include "chart/year_stem_stars.h"

namespace orvan {
namespace {

// Fourteen texts serve twelve palaces because two names are listed in two spellings, with and
// without marks.
constexpr std::array<std::string_view, 14> kPalaceNames{
    "ME^NH", "PHU.", "PHU'C", "DIE^`N", "QUAN", "NO^", "THIE^N DI", "TA^.T",
    "TA`I", "TU*?", "PHU THE^", "HUYNH", "PHUC", "THIEN DI"};
// Matching is case-sensitive, which keeps the stage "Tu*?" apart from the palace name "TU*?".
constexpr std::array<std::string_view, 12> kGrowthStages{
    "Tra`ng Sinh", "Mo^.c Du.c", "Quan -Do*'i", "La^m Quan", "-De^' Vu*o*.ng", "Suy",
    "Be^.nh", "Tu*?", "Mo^.", "Tuye^.t", "Thai", "Du*o*~ng"};

// The star lines that carry the four marks of each stem, in the order
// Loc, Quyen, Khoa, Ky (both spellings of THIE^N CO* count).
struct MarkRow { std::string_view stem; std::array<std::string_view, 4> stars; };
// Rows must follow the order of kStemNames: the test picks a row by stem number and does not
// compare the stem field.
constexpr std::array<MarkRow, 10> kMarks{{
    {"Giap", {"LIE^M TRINH", "PHA' QUA^N", "VU~ KHU'C", "THA'I DU*O*NG"}},
    {"At",   {"THIE^N CO*", "THIE^N LU*O*NG", "TU* VI", "THA'I A^M"}},
    {"Binh", {"THIE^N -DO^`NG", "THIE^N CO*", "Va(n  Xu*o*ng", "LIE^M TRINH"}},
    {"Dinh", {"THA'I A^M", "THIE^N -DO^`NG", "THIE^N CO*", "CU* MO^N"}},
    {"Mau",  {"THAM LANG", "THA'I A^M", "Hu*~u Ba^.t", "THIE^N CO*"}},
    {"Ky",   {"VU~ KHU'C", "THAM LANG", "THIE^N LU*O*NG", "Va(n  Khu'c"}},
    {"Canh", {"THA'I DU*O*NG", "VU~ KHU'C", "THIE^N -DO^`NG", "THA'I A^M"}},
    {"Tan",  {"CU* MO^N", "THA'I DU*O*NG", "Va(n  Khu'c", "Va(n  Xu*o*ng"}},
    {"Nham", {"THIE^N LU*O*NG", "TU* VI", "Ta? Phu`", "VU~ KHU'C"}},
    {"Qui",  {"PHA' QUA^N", "CU* MO^N", "THA'I A^M", "THAM LANG"}},
}};
// The position here is also the index into a row's stars. "Ho'a Khoa" is at 2, so in a Giap year
// it belongs to "VU~ KHU'C".
constexpr std::array<std::string_view, 4> kMarkTexts{"Ho'a Lo^.c", "Ho'a Quye^`n", "Ho'a Khoa", "Ho'a Ky."};

bool Contains(std::span<const std::string_view> set, std::string_view text) {
    return std::find(set.begin(), set.end(), text) != set.end();
}

// The unmarked spelling is accepted only when the star asked for is "THIE^N CO*"; other stars must
// match exactly.
bool IsStar(const PalaceLine& line, std::string_view star) {
    return line.text == star || (star == "THIE^N CO*" && line.text == "THIEN CO*");
}

// Index of the first line of `box` that shows `star`, or -1.
int FindStar(const PalaceBox& box, std::string_view star) {
    for (std::size_t i = 0; i < box.Size(); ++i)
        if (IsStar(box[i], star)) return static_cast<int>(i);
    return -1;
}

// `part` stands in `whole` in the same order (other lines may stand between).
bool IsSubsequence(const PalaceBox& part, const PalaceBox& whole) {
    // Walks `whole` once and moves on in `part` at each match. If `part` is A, C and `whole` is A,
    // B, C, then j ends at 2 and the result is true. An empty `part` always passes, and the size
    // test keeps j from running past its end.
    std::size_t j = 0;
    for (const PalaceLine& line : whole.Lines())
        if (j < part.Size() && line == part[j]) ++j;
    return j == part.Size();
}

// Returns an empty string when the chart holds, else what is wrong with it.
std::string CheckChart(const ChartInput& in, const ChartSheet& sheet, const MarkRow& marks) {
    // These three are totals for the whole chart and are judged after the loop; the counters
    // inside the loop start again for each palace.
    int emperors = 0, decades = 0, markLines = 0;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const PalaceBox& box = sheet.Palace(pos);
        int names = 0, stages = 0, decadesHere = 0;
        for (const PalaceLine& line : box.Lines()) {
            // Each comparison adds 0 or 1. The lead and trail conditions keep the same words in
            // another column from being counted as a name or a stage.
            names += line.lead == 0 && Contains(kPalaceNames, line.text);
            stages += line.lead == 0 && line.trail == 0 && Contains(kGrowthStages, line.text);
            emperors += line.text == "TU* VI";
            // A lead of 33 is what identifies a decade number here; its text is not examined.
            decadesHere += line.lead == 33;
        }
        // Emptiness is tested first because box[0] needs at least one line. The count is needed as
        // well as the top line, since a second name lower down would otherwise pass.
        if (box.Empty() || !Contains(kPalaceNames, box[0].text) || names != 1)
            return "palace " + std::to_string(pos) + " lacks exactly one palace name on top";
        if (stages != 1) return "palace " + std::to_string(pos) + " has " + std::to_string(stages) + " growth stages";
        if (decadesHere > 1) return "two decade numbers in one palace";
        // The box has at least one line by now, so Size() - 1 cannot wrap around.
        if (decadesHere == 1 && box[box.Size() - 1].lead != 33) return "decade number not last";
        decades += decadesHere;

        for (std::size_t i = 0; i < box.Size(); ++i) {
            const auto mark = std::find(kMarkTexts.begin(), kMarkTexts.end(), box[i].text);
            if (mark == kMarkTexts.end()) continue;
            ++markLines;
            // The mark's position in kMarkTexts selects the star of this year's stem that must
            // carry it.
            const std::string_view star = marks.stars[static_cast<std::size_t>(mark - kMarkTexts.begin())];
            const int at = FindStar(box, star);
            // The star has to stand in the same palace and on an earlier line. A result of -1
            // means the palace does not show it at all.
            if (at < 0 || at > static_cast<int>(i))
                return std::string(box[i].text) + " not below " + std::string(star);
        }
    }
    if (emperors != 1) return "TU* VI appears " + std::to_string(emperors) + " times";
    // Ten of the twelve palaces carry a decade number, so two are left without one.
    if (decades != 10) return std::to_string(decades) + " decade numbers";
    if (markLines != 4) return std::to_string(markLines) + " transformation lines";
    // These two stars keep their palaces for every input, which is why no field of the birth data
    // is consulted.
    if (FindStar(sheet.Palace(Branch::Thin), "Thie^n La") < 0) return "no Thien La in Thin";
    if (FindStar(sheet.Palace(Branch::Tuat), "-Di.a Vo~ng") < 0) return "no Dia Vong in Tuat";

    // The year-branch and year-stem steps, run alone, give 22 and 24 lines that stand in
    // the full chart in the same order.
    ChartSheet alone;
    ChartState state;
    // The state BuildChart worked with is not returned, so the direction is recovered from the
    // label. The year-stem step needs it to lay its ring the same way round as in the full chart.
    state.direction = DirectionOfLabel(sheet.yinYangLabel);
    PlaceYearBranchStars(in, alone, state);
    std::size_t branchLines = 0;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        branchLines += alone.Palace(pos).Size();
        // The counts alone would not notice lines that are missing from the full chart or stand in
        // another order there.
        if (!IsSubsequence(alone.Palace(pos), sheet.Palace(pos))) return "year-branch lines out of order";
    }
    if (branchLines != 22) return std::to_string(branchLines) + " year-branch lines";
    ChartSheet stemAlone;
    // A second empty sheet keeps the year-branch lines out of this count. The 24 are twelve ring
    // lines, one per palace, and twelve single stars.
    PlaceYearStemStars(in, stemAlone, state);
    std::size_t stemLines = 0;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        stemLines += stemAlone.Palace(pos).Size();
        if (!IsSubsequence(stemAlone.Palace(pos), sheet.Palace(pos))) return "year-stem lines out of order";
    }
    if (stemLines != 24) return std::to_string(stemLines) + " year-stem lines";
    return {};
}

TEST(WholeSpace, EveryValidInputGivesACompleteChart) {
    // One sheet serves every run, so BuildChart has to clear what the previous chart left.
    // Leftover lines would show up as a second palace name or a second "TU* VI".
    ChartSheet sheet;
    ChartInput in;
    long charts = 0;
    for (int stem = 0; stem < kStemCount; ++stem) {
        const MarkRow& marks = kMarks[static_cast<std::size_t>(stem)];
        in.yearStem = kStemNames[static_cast<std::size_t>(stem)];
        // Starting at the stem's parity and stepping by two gives the six branches BuildChart
        // accepts. At is stem 1, so it takes branches 1, 3, 5, 7, 9 and 11.
        for (int branch = stem % 2; branch < kBranchCount; branch += 2) {
            in.yearBranch = kBranchNames[static_cast<std::size_t>(branch)];
            for (int day = 1; day <= 30; ++day) {
                in.lunarDay = std::to_string(day);
                for (int month = 1; month <= 12; ++month) {
                    in.lunarMonth = std::to_string(month);
                    for (int hour = 0; hour < kBranchCount; ++hour) {
                        in.hour = kHourItems[static_cast<std::size_t>(hour)];
                        for (const char* sex : {"Nam", "Nu"}) {
                            in.sex = sex;
                            ASSERT_EQ(BuildChart(in, sheet), ChartResult::Accepted);
                            const std::string fault = CheckChart(in, sheet, marks);
                            // Stops at the first bad chart, since one broken rule could otherwise
                            // be reported many thousands of times.
                            ASSERT_EQ(fault, "") << in.yearStem << ' ' << in.yearBranch << " day " << day
                                                 << " month " << month << ' ' << in.hour << ' ' << sex;
                            ++charts;
                        }
                    }
                }
            }
        }
    }
    // 10 x 6 x 30 x 12 x 12 x 2 = 518400. This catches a loop bound that silently skips inputs.
    EXPECT_EQ(charts, 518400);
}

}  // namespace
}  // namespace orvan
