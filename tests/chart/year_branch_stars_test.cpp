// Year-branch stars: every cell of the placement table (variant spellings included), the
// order of lines that share a palace, yearBranchNumber, and texts that are no branch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/year_branch_stars.h"
#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::Lines;
using testing::Notation;

// Runs the step alone on an empty sheet, so every line found was written by it. The direction may
// be left out because it affects the small limits but not the star lines. Text that is no branch
// may be passed too, and then the sheet comes back without lines.
ChartSheet Place(std::string_view yearBranch, ChartDirection direction = ChartDirection::Forward) {
    ChartInput input;
    input.yearBranch = std::string(yearBranch);
    ChartSheet sheet;
    ChartState state;
    state.direction = direction;
    PlaceYearBranchStars(input, sheet, state);
    return sheet;
}

// Each line's palace for the year branches Ti .. Hoi; an asterisk marks the variant text.
struct PlacementRow {
    // The lead is the column number that Lines shows in brackets, as in [49]; a lead of 0 shows
    // none. A row with an empty variant must have no asterisk in its cells, or the expected line
    // would have no text.
    std::uint8_t lead;
    std::string_view text;
    std::string_view variant;
    std::array<std::string_view, kBranchCount> palaceByYear;
};
// clang-format off
constexpr PlacementRow kPlacement[] = {
    // lead text             variant           Ti        Suu      Dan      Mao      Thin     Ty       Ngo      Mui      Than     Dau      Tuat     Hoi
    { 0, "Tha'i Tue^'",     "",               {"Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi"}},
    { 0, "Thie^'u Du*o*ng", "",               {"Suu",   "Dan",   "Mao",   "Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti"}},
    { 0, "Thie^n Kho^ng",   "Thie^n Khong",   {"Suu",   "Dan",   "Mao*",  "Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti"}},
    { 0, "Tang Mo^n",       "",               {"Dan",   "Mao",   "Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu"}},
    { 0, "Thie^'u A^m",     "",               {"Mao",   "Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan"}},
    { 0, "Quan Phu`",       "",               {"Thin",  "Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao"}},
    { 0, "Long Tri`",       "Long Tri",       {"Thin",  "Ty",    "Ngo*",  "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao*"}},
    { 0, "Tu*? Phu`",       "",               {"Ty",    "Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin"}},
    { 0, "Nguye^.t Du*'c",  "Nguye^t Du*'c",  {"Ty*",   "Ngo*",  "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti*",   "Suu",   "Dan",   "Mao*",  "Thin*"}},
    { 0, "Tue^' Pha'",      "Tue^' Pha",      {"Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti*",   "Suu",   "Dan",   "Mao",   "Thin",  "Ty"}},
    { 0, "Thie^n Hu*",      "",               {"Ngo",   "Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty"}},
    { 0, "Long Du*'c",      "",               {"Mui",   "Than",  "Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty",    "Ngo"}},
    { 0, "Ba.ch Ho^?",      "Bach Ho^?",      {"Than",  "Dau",   "Tuat",  "Hoi",   "Ti*",   "Suu*",  "Dan",   "Mao",   "Thin",  "Ty",    "Ngo",   "Mui"}},
    { 0, "Phu'c Du*'c",     "Phuc Du*'c",     {"Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty",    "Ngo*",  "Mui",   "Than"}},
    { 0, "Thie^n Du*'c",    "",               {"Dau",   "Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty",    "Ngo",   "Mui",   "Than"}},
    { 0, "Die^'u Kha'ch",   "Die^'u Khach",   {"Tuat",  "Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin*", "Ty",    "Ngo",   "Mui",   "Than",  "Dau"}},
    { 0, "Tru*.c Phu`",     "Tru*.c Phu",     {"Hoi",   "Ti",    "Suu",   "Dan",   "Mao",   "Thin",  "Ty*",   "Ngo",   "Mui",   "Than",  "Dau",   "Tuat"}},
    { 0, "Phu*o*.ng ca'c",  "",               {"Tuat",  "Dau",   "Than",  "Mui",   "Ngo",   "Ty",    "Thin",  "Mao",   "Dan",   "Suu",   "Ti",    "Hoi"}},
    { 0, "Gia?i Tha^`n",    "",               {"Tuat",  "Dau",   "Than",  "Mui",   "Ngo",   "Ty",    "Thin",  "Mao",   "Dan",   "Suu",   "Ti",    "Hoi"}},
    {49, "Thie^n Kho^'c",   "",               {"Ngo",   "Ty",    "Thin",  "Mao",   "Dan",   "Suu",   "Ti",    "Hoi",   "Tuat",  "Dau",   "Than",  "Mui"}},
    { 0, "Ho^`ng Loan",     "",               {"Mao",   "Dan",   "Suu",   "Ti",    "Hoi",   "Tuat",  "Dau",   "Than",  "Mui",   "Ngo",   "Ty",    "Thin"}},
    { 0, "Thie^n Hy?",      "",               {"Dau",   "Than",  "Mui",   "Ngo",   "Ty",    "Thin",  "Mao",   "Dan",   "Suu",   "Ti",    "Hoi",   "Tuat"}},
};
// clang-format on

// Rows stand in the order lines share a palace (ring star, companion, Phuong Cac, Giai Than,
// Thien Khoc, Hong Loan, Thien Hy), so collecting them row by row gives each palace's lines.
std::array<std::vector<std::string>, kPalaceCount> ExpectedPalaces(Branch year) {
    // Turns one column of the table into twelve lists of printed lines, indexed by ring position
    // from Dan. Lines are added in row order, so moving a row changes the expected order in any
    // palace it shares with another.
    std::array<std::vector<std::string>, kPalaceCount> palaces;
    for (const PlacementRow& row : kPlacement) {
        // Columns run from Ti to Hoi, the same order as the branch values 0 to 11.
        std::string_view cell = row.palaceByYear[static_cast<std::size_t>(Value(year))];
        const bool variant = cell.ends_with('*');
        // The asterisk has to go before the lookup, because FindBranch is given plain branch
        // names. In year Dan, the row of "Thie^n Kho^ng" has "Mao*": the palace is Mao and the
        // text becomes "Thie^n Khong".
        if (variant) cell.remove_suffix(1);
        // The result is dereferenced unchecked, so every cell must be an exact branch name.
        const RingPos pos = PosOf(*FindBranch(cell));
        // Positions start at 1 and the array at 0; Mao is position 2 and fills entry 1.
        palaces[static_cast<std::size_t>(pos - 1)].push_back(
            Notation(PalaceLine{row.lead, variant ? row.variant : row.text, 0}));
    }
    return palaces;
}

TEST(YearBranchStars, EveryLineWhereThePlacementTableSays) {
    for (Branch year : {Branch::Ti, Branch::Suu, Branch::Dan, Branch::Mao, Branch::Thin, Branch::Ty,
                        Branch::Ngo, Branch::Mui, Branch::Than, Branch::Dau, Branch::Tuat, Branch::Hoi}) {
        // Built once per year, outside the direction loop, so both directions are held to the very
        // same lines.
        const auto expected = ExpectedPalaces(year);
        // The star lines do not depend on the chart direction.
        for (ChartDirection direction : {ChartDirection::Forward, ChartDirection::Backward}) {
            SCOPED_TRACE(::testing::Message() << "year " << Name(year)
                                            << (direction == ChartDirection::Forward ? " Forward" : " Backward"));
            // The year goes in as its printed name, so this also covers the recognition of all
            // twelve names.
            const ChartSheet sheet = Place(Name(year), direction);
            std::size_t total = 0;
            for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
                EXPECT_EQ(Lines(sheet.Palace(pos)), expected[static_cast<std::size_t>(pos - 1)])
                    << "palace " << Name(BranchAt(pos));
                total += sheet.Palace(pos).Size();
            }
            // The table has 22 rows and each gives one line per year.
            EXPECT_EQ(total, 22u);
        }
    }
}

// The lines each year branch writes in their variant spelling, and no others.
struct VariantCase { std::string_view year; std::vector<std::string_view> variants; };
// This is the asterisk information of kPlacement read by year instead of by star, and the two must
// be changed together. Year Ngo, for instance, has three asterisks in its column and three texts
// here. Mao and Than are listed with no variants so that the absence is tested too.
const VariantCase kVariantsByYear[] = {
    {"Ti",   {"Nguye^t Du*'c"}},
    {"Suu",  {"Nguye^t Du*'c"}},
    {"Dan",  {"Thie^n Khong", "Long Tri"}},
    {"Mao",  {}},
    {"Thin", {"Bach Ho^?"}},
    {"Ty",   {"Bach Ho^?"}},
    {"Ngo",  {"Tue^' Pha", "Die^'u Khach", "Tru*.c Phu"}},
    {"Mui",  {"Nguye^t Du*'c"}},
    {"Than", {}},
    {"Dau",  {"Phuc Du*'c"}},
    {"Tuat", {"Nguye^t Du*'c"}},
    {"Hoi",  {"Long Tri", "Nguye^t Du*'c"}},
};
// All eight texts are looked for in every year. A new variant in kPlacement has to be added here
// as well, or this test will not search for it.
constexpr std::string_view kEveryVariant[] = {"Thie^n Khong", "Long Tri",     "Nguye^t Du*'c", "Tue^' Pha",
                                              "Bach Ho^?",    "Phuc Du*'c",   "Die^'u Khach",  "Tru*.c Phu"};

TEST(YearBranchStars, VariantTextsByYearBranch) {
    for (const VariantCase& c : kVariantsByYear) {
        SCOPED_TRACE(c.year);
        const ChartSheet sheet = Place(c.year);
        for (std::string_view text : kEveryVariant) {
            int count = 0;
            // Searches all palaces, because this test is about spelling and leaves the position to
            // the placement test. The comparison is on the full text, so "Long Tri`" does not
            // count as "Long Tri".
            for (const PalaceBox& box : sheet.palaces)
                for (const PalaceLine& line : box.Lines()) count += line.text == text ? 1 : 0;
            const bool listed = std::find(c.variants.begin(), c.variants.end(), text) != c.variants.end();
            // A listed variant must appear once and an unlisted one not at all, so a variant
            // written in the wrong year fails even when the right ones are present.
            EXPECT_EQ(count, listed ? 1 : 0) << text;
        }
    }
}

// Palaces where several lines of this step meet, as published.
struct SharedPalaceCase { std::string_view year; Branch palace; std::vector<std::string> lines; };
// The lines are written out in full, independent of the row order that ExpectedPalaces relies on.
// In year Dau, four rows meet in Suu: the ring star and its companion come first, then the two
// stars that follow the ring. The case of year Ngo in Ti also shows that a variant spelling keeps
// its line's place.
const SharedPalaceCase kSharedPalaces[] = {
    {"Ti",  Branch::Ti,   {R"("Tha'i Tue^'")"}},
    {"Ti",  Branch::Suu,  {R"("Thie^'u Du*o*ng")", R"("Thie^n Kho^ng")"}},
    {"Ti",  Branch::Ty,   {R"("Tu*? Phu`")", R"("Nguye^t Du*'c")"}},
    {"Ti",  Branch::Tuat, {R"("Die^'u Kha'ch")", R"("Phu*o*.ng ca'c")", R"("Gia?i Tha^`n")"}},
    {"Ti",  Branch::Ngo,  {R"("Tue^' Pha'")", R"("Thie^n Hu*")", R"([49] "Thie^n Kho^'c")"}},
    {"Ti",  Branch::Mao,  {R"("Thie^'u A^m")", R"("Ho^`ng Loan")"}},
    {"Ti",  Branch::Dau,  {R"("Phu'c Du*'c")", R"("Thie^n Du*'c")", R"("Thie^n Hy?")"}},
    {"Dau", Branch::Suu,  {R"("Quan Phu`")", R"("Long Tri`")", R"("Phu*o*.ng ca'c")", R"("Gia?i Tha^`n")"}},
    {"Dau", Branch::Dau,  {R"("Tha'i Tue^'")", R"([49] "Thie^n Kho^'c")"}},
    {"Mao", Branch::Mao,  {R"("Tha'i Tue^'")", R"([49] "Thie^n Kho^'c")"}},
    {"Ngo", Branch::Ti,   {R"("Tue^' Pha")", R"("Thie^n Hu*")", R"([49] "Thie^n Kho^'c")"}},
    {"Dan", Branch::Mao,  {R"("Thie^'u Du*o*ng")", R"("Thie^n Khong")"}},
    {"Dan", Branch::Ngo,  {R"("Quan Phu`")", R"("Long Tri")"}},
};

TEST(YearBranchStars, SharedPalaceOrder) {
    for (const SharedPalaceCase& c : kSharedPalaces) {
        SCOPED_TRACE(::testing::Message() << "year " << c.year << ", palace " << Name(c.palace));
        // Compares the whole list, so an extra line in the palace fails just as a swapped one
        // does.
        EXPECT_EQ(Lines(Place(c.year).Palace(c.palace)), c.lines);
    }
}

// The numbers run from 1 for Ti to 12 for Hoi, one above the branch value. That leaves 0 free to
// mean that no branch was recognised, which the last test checks.
TEST(YearBranchStars, YearBranchNumberAndSmallLimits) {
    constexpr std::string_view kYears[] = {"Ti", "Suu", "Dan", "Mao", "Thin", "Ty",
                                           "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi"};
    for (int number = 1; number <= kBranchCount; ++number) {
        const std::string_view year = kYears[number - 1];
        SCOPED_TRACE(year);
        ChartInput input;
        input.yearBranch = std::string(year);
        ChartSheet sheet;
        ChartState state;
        PlaceYearBranchStars(input, sheet, state);
        EXPECT_EQ(state.yearBranchNumber, number);
        // The step must fill the small limits of all twelve palaces, whatever the year.
        for (const std::string& text : sheet.smallLimits) EXPECT_FALSE(text.empty());
    }
    // The small limits follow the chart direction: year Ti starts in Tuat, then Hoi or Dau.
    EXPECT_EQ(Place("Ti", ChartDirection::Forward).SmallLimit(PosOf(Branch::Hoi)), "Suu");
    // Tuat is position 9, so the next small limit, "Suu", falls in Hoi at 10 when going forward
    // and in Dau at 8 when going backward. Reading the neighbour of the starting palace is what
    // tells the directions apart.
    EXPECT_EQ(Place("Ti", ChartDirection::Backward).SmallLimit(PosOf(Branch::Dau)), "Suu");
}

// The year branch must match a name exactly. Case, blanks, a trailing line break and extra letters
// all count as differences, unlike HourIndex, which finds a name inside longer text.
TEST(YearBranchStars, TextThatIsNoBranchAddsNothing) {
    for (std::string_view text : {"ti", "Ti ", " Ti", "TI", "", "Tys", "Hoi\n"}) {
        SCOPED_TRACE(::testing::Message() << '"' << text << '"');
        ChartSheet sheet = Place("Ti");  // an earlier run's small limits stay on the sheet
        // A copy taken before the second run, so that any change to the small limits can be seen.
        const auto before = sheet.smallLimits;
        // Only the palace lines are cleared. Whatever stands in a palace afterwards must come from
        // the second run, while the small limits of the first are still there to be compared.
        for (PalaceBox& box : sheet.palaces) box.Clear();
        ChartInput input;
        input.yearBranch = std::string(text);
        ChartState state;
        PlaceYearBranchStars(input, sheet, state);
        // The state is new, so the number must still read 0 once the step has found no branch.
        EXPECT_EQ(state.yearBranchNumber, 0);
        EXPECT_EQ(sheet.smallLimits, before);
        for (const PalaceBox& box : sheet.palaces) EXPECT_TRUE(box.Empty());
    }
}

}  // namespace
}  // namespace orvan
