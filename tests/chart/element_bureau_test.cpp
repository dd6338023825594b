/*
 * Checks two table lookups that feed the centre of the chart. SetDestinyElement turns the year's
 * stem and branch into an element text, and SetBureau turns the stem and state.lifeCode into a
 * bureau text on the sheet plus a number in the state. When no table row fits, both leave the old
 * text alone, but SetBureau also sets its number to 0, the value for which AppendDecadeLimits and
 * PlaceGrowthRing add nothing.
 */
#include "chart/element_bureau.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orvan {
namespace {

ChartInput Year(std::string stem, std::string branch) {
    ChartInput in;
    in.yearStem = std::move(stem);
    in.yearBranch = std::move(branch);
    return in;
}

// Sound elements of the sixty-year cycle as the almanacs print them.
TEST(DestinyElement, SoundElementOfTheYear) {
    struct Case { const char* stem; const char* branch; const char* element; };
    // Twenty of the sixty pairs, with each of the ten stems and each of the five elements present
    // at least once.
    constexpr Case kCases[] = {
        {"Giap", "Ti", "Kim Me^.nh"},     {"Giap", "Ngo", "Kim Me^.nh"},
        {"Giap", "Dan", "Thu?y Me^.nh"},  {"Giap", "Thin", "Ho?a Me^.nh"},
        {"At", "Suu", "Kim Me^.nh"},      {"Binh", "Dan", "Ho?a Me^.nh"},
        {"Dinh", "Mao", "Ho?a Me^.nh"},   {"Binh", "Ti", "Thu?y Me^.nh"},
        {"Binh", "Thin", "Tho^? Me^.nh"}, {"Mau", "Ngo", "Ho?a Me^.nh"},
        {"Mau", "Thin", "Mo^.c Me^.nh"},  {"Canh", "Ti", "Tho^? Me^.nh"},
        {"Canh", "Thin", "Kim Me^.nh"},   {"Nham", "Ti", "Mo^.c Me^.nh"},
        {"Nham", "Tuat", "Thu?y Me^.nh"}, {"Ky", "Mui", "Ho?a Me^.nh"},
        {"Tan", "Ty", "Kim Me^.nh"},      {"Tan", "Dau", "Mo^.c Me^.nh"},
        {"Qui", "Hoi", "Thu?y Me^.nh"},   {"Qui", "Mao", "Kim Me^.nh"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.branch);
        ChartSheet sheet;
        ChartState state;
        SetDestinyElement(Year(c.stem, c.branch), sheet, state);
        EXPECT_EQ(sheet.destinyElement, c.element);
    }
}

TEST(DestinyElement, NoRowKeepsThePreviousText) {
    struct Case { const char* stem; const char* branch; };
    // Unknown names, and a pair of mixed parity should a caller skip the parity check.
    constexpr Case kCases[] = {{"giap", "Ti"}, {"Giap", "ti"}, {"Giap", ""}, {"", "Ti"}, {"Giap", "Suu"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + "|" + c.branch);
        ChartSheet sheet;
        // A text is put in beforehand so that "left alone" can be told from "cleared"; on a new
        // sheet the two could look the same.
        sheet.destinyElement = "previous";
        ChartState state;
        SetDestinyElement(Year(c.stem, c.branch), sheet, state);
        EXPECT_EQ(sheet.destinyElement, "previous");
    }
}

// Bureau codes by stem and by the life palace's column (Ti/Suu, Dan/Mao/Tuat/Hoi,
// Thin/Ty, Ngo/Mui, Than/Dau), as the bureau table prints them.
struct BureauRow { const char* stem; std::array<int, 5> byColumn; };
// Stems share rows in pairs (Giap/Ky, At/Canh, Binh/Tan, Dinh/Nham, Mau/Qui), and each row holds
// every code from 2 to 6 once. A changed cell that repeats a code in its row is therefore a typing
// error.
constexpr BureauRow kBureauRows[] = {
    {"Giap", {2, 6, 3, 5, 4}}, {"Ky", {2, 6, 3, 5, 4}},   {"At", {6, 5, 4, 3, 2}},
    {"Canh", {6, 5, 4, 3, 2}}, {"Binh", {5, 3, 2, 4, 6}}, {"Tan", {5, 3, 2, 4, 6}},
    {"Dinh", {3, 4, 6, 2, 5}}, {"Nham", {3, 4, 6, 2, 5}}, {"Mau", {4, 2, 5, 6, 3}},
    {"Qui", {4, 2, 5, 6, 3}},
};
// The result indexes BureauRow::byColumn, so it has to stay within 0..4. The twelve branches all
// return inside the switch, and the -1 after it is for values that are not one of them.
int ColumnOfLifePalace(Branch palace) {
    switch (palace) {
        case Branch::Ti: case Branch::Suu: return 0;
        case Branch::Dan: case Branch::Mao: case Branch::Tuat: case Branch::Hoi: return 1;
        case Branch::Thin: case Branch::Ty: return 2;
        case Branch::Ngo: case Branch::Mui: return 3;
        case Branch::Than: case Branch::Dau: return 4;
    }
    return -1;
}
// Indexed directly by bureau code. Codes start at 2, so the first two entries are fillers that
// keep the offsets right.
constexpr std::array<std::string_view, 7> kBureauTexts{
    "", "", "THU?Y NHI. CU.C", "MO^.C TAM CU.C", "KIM TU*' CU.C", "THO^? NGU~ CU.C", "HOA? LU.C CU.C"};

TEST(Bureau, EveryStemAndLifeCode) {
    for (const BureauRow& row : kBureauRows) {
        for (int lifeCode = 2; lifeCode <= 24; ++lifeCode) {
            SCOPED_TRACE(std::string(row.stem) + " LifeCode " + std::to_string(lifeCode));
            // Life codes run past one turn of the ring and wrap: 2 gives position 2 (Mao), 12 and
            // 24 give 12 (Suu), and 13 gives 1 (Dan).
            const Branch lifePalace = BranchAt((lifeCode - 1) % 12 + 1);
            const int column = ColumnOfLifePalace(lifePalace);
            const int code = row.byColumn[static_cast<std::size_t>(column)];
            // As a string_view the stem is compared by its characters; == between const char
            // pointers would compare addresses.
            const std::string_view stem = row.stem;
            const bool plainWater = (stem == "Giap" || stem == "Ky") && column == 0;
            ChartSheet sheet;
            ChartState state;
            state.lifeCode = lifeCode;
            // The branch is the same for every stem, even where the pair has mixed parity, as
            // SetBureau does not read it (see DoesNotReadTheBranch).
            SetBureau(Year(row.stem, "Ti"), sheet, state);
            EXPECT_EQ(state.bureauNumber, code);
            EXPECT_EQ(sheet.bureau,
                      plainWater ? "THU?Y NHI CU.C" : kBureauTexts[static_cast<std::size_t>(code)]);
        }
    }
}

// The water bureau: only Giap or Ky with the life palace in Ti or Suu drops the dot.
TEST(Bureau, WaterSpellings) {
    struct Case { const char* stem; int lifeCode; const char* bureau; };
    constexpr Case kCases[] = {
        {"Ky", 23, "THU?Y NHI CU.C"},  {"Giap", 11, "THU?Y NHI CU.C"}, {"Giap", 24, "THU?Y NHI CU.C"},
        {"At", 19, "THU?Y NHI. CU.C"}, {"Canh", 8, "THU?Y NHI. CU.C"}, {"Tan", 3, "THU?Y NHI. CU.C"},
        {"Nham", 5, "THU?Y NHI. CU.C"}, {"Qui", 9, "THU?Y NHI. CU.C"}, {"Mau", 13, "THU?Y NHI. CU.C"},
    };
    // Every row leads to code 2 through a different route. For At with 19, (19 - 1) % 12 + 1 = 7
    // is Than, column 4, where At's row has 2.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.lifeCode));
        ChartSheet sheet;
        ChartState state;
        state.lifeCode = c.lifeCode;
        SetBureau(Year(c.stem, "Ti"), sheet, state);
        EXPECT_EQ(sheet.bureau, c.bureau);
        EXPECT_EQ(state.bureauNumber, 2);
    }
}

TEST(Bureau, NoRowKeepsTextAndClearsTheNumber) {
    struct Case { const char* stem; int lifeCode; };
    constexpr Case kCases[] = {{"Giap", 1}, {"Giap", 25}, {"Giap", 0}, {"Giap", -8}, {"giap", 13}, {"", 13}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.stem) + " " + std::to_string(c.lifeCode));
        ChartSheet sheet;
        sheet.bureau = "previous";
        ChartState state;
        // 1 and 25 would both wrap to Dan in the formula used above, so these rows show that codes
        // outside 2..24 are turned down and not wrapped. With 13, a good code, it is the stem that
        // fails.
        state.lifeCode = c.lifeCode;
        // Starts at a real bureau number, so that the 0 expected below must have been written by
        // SetBureau.
        state.bureauNumber = 4;
        SetBureau(Year(c.stem, "Ti"), sheet, state);
        EXPECT_EQ(sheet.bureau, "previous");
        EXPECT_EQ(state.bureauNumber, 0);
    }
}

TEST(Bureau, DoesNotReadTheBranch) {
    ChartSheet sheet;
    ChartState state;
    // 13 is Dan, column 1, where Giap's row has 6.
    state.lifeCode = 13;
    SetBureau(Year("Giap", "no branch"), sheet, state);
    EXPECT_EQ(sheet.bureau, "HOA? LU.C CU.C");
    EXPECT_EQ(state.bureauNumber, 6);
}

}  // namespace
}  // namespace orvan
