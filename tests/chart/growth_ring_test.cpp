// Growth ring: the published result for every bureau, whatever the chart direction, and
// bureau numbers that name no bureau.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chart/growth_ring.h"
#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

// Runs PlaceGrowthRing alone on a new sheet, so the lines found in the palaces afterwards are the
// ones it added.
ChartSheet Place(int bureauNumber, ChartDirection direction = ChartDirection::Forward) {
    ChartSheet sheet;
    ChartState state;
    state.bureauNumber = bureauNumber;
    state.direction = direction;
    PlaceGrowthRing(ChartInput{}, sheet, state);
    return sheet;
}

// Ties the plain stage name used as a key in kGrowth to the text shown in the palace. The entries
// stand in ring order, which is also the order in which the stages follow one another in each row
// of kGrowth.
struct StageLine { std::string_view stage; std::string_view text; };
// clang-format off
constexpr StageLine kStageLines[] = {
    {"Trang Sinh", "Tra`ng Sinh"}, {"Moc Duc", "Mo^.c Du.c"}, {"Quan Doi", "Quan -Do*'i"},
    {"Lam Quan",   "La^m Quan"  }, {"De Vuong", "-De^' Vu*o*.ng"}, {"Suy", "Suy"},
    {"Benh",       "Be^.nh"     }, {"Tu",       "Tu*?"      }, {"Mo",       "Mo^."       },
    {"Tuyet",      "Tuye^.t"    }, {"Thai",     "Thai"      }, {"Duong",    "Du*o*~ng"   },
};

// The stage each palace receives, Dan .. Suu.
struct GrowthCase { int bureau; std::array<std::string_view, kPalaceCount> stageByPalace; };
// Each row is the same cycle of twelve stages turned to another starting palace: Trang Sinh falls
// on Than for bureaus 2 and 5, Hoi for 3, Ty for 4 and Dan for 6. For bureau 4 the cycle runs from
// Ty to Suu, which gets Mo, and goes on with Tuyet at Dan.
constexpr GrowthCase kGrowth[] = {
    //   Dan           Mao           Thin          Ty            Ngo           Mui           Than          Dau           Tuat          Hoi           Ti            Suu
    {2, {"Benh",       "Tu",         "Mo",         "Tuyet",      "Thai",       "Duong",      "Trang Sinh", "Moc Duc",    "Quan Doi",   "Lam Quan",   "De Vuong",   "Suy"}},
    {3, {"Lam Quan",   "De Vuong",   "Suy",        "Benh",       "Tu",         "Mo",         "Tuyet",      "Thai",       "Duong",      "Trang Sinh", "Moc Duc",    "Quan Doi"}},
    {4, {"Tuyet",      "Thai",       "Duong",      "Trang Sinh", "Moc Duc",    "Quan Doi",   "Lam Quan",   "De Vuong",   "Suy",        "Benh",       "Tu",         "Mo"}},
    {5, {"Benh",       "Tu",         "Mo",         "Tuyet",      "Thai",       "Duong",      "Trang Sinh", "Moc Duc",    "Quan Doi",   "Lam Quan",   "De Vuong",   "Suy"}},
    {6, {"Trang Sinh", "Moc Duc",    "Quan Doi",   "Lam Quan",   "De Vuong",   "Suy",        "Benh",       "Tu",         "Mo",         "Tuyet",      "Thai",       "Duong"}},
};
// clang-format on

std::string LineOf(std::string_view stage) {
    for (const StageLine& s : kStageLines)
        if (s.stage == stage) return testing::Notation(PalaceLine{0, s.text, 0});
    // Reached when a key in kGrowth is not spelled as in kStageLines. The failure is recorded and
    // the test goes on, since a function with a return value cannot use the fatal macros.
    ADD_FAILURE() << "no line for " << stage;
    return {};
}

TEST(GrowthRing, EveryBureauBothDirections) {
    for (const GrowthCase& c : kGrowth) {
        // Both directions are held to the same row, so a ring that turned with the chart direction
        // would fail here.
        for (ChartDirection direction : {ChartDirection::Forward, ChartDirection::Backward}) {
            SCOPED_TRACE(::testing::Message() << "bureau " << c.bureau
                                              << (direction == ChartDirection::Forward ? " Forward" : " Backward"));
            const ChartSheet sheet = Place(c.bureau, direction);
            // The palace's whole list is compared with a list of one, so a second or missing line
            // fails as well as a wrong one.
            for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
                EXPECT_EQ(testing::Lines(sheet.Palace(pos)),
                          std::vector<std::string>{LineOf(c.stageByPalace[static_cast<std::size_t>(pos - 1)])})
                    << "palace " << Name(BranchAt(pos));
        }
    }
}

TEST(GrowthRing, NoBureauAddsNothing) {
    // 1 and 7 are the nearest numbers on either side of the valid range 2..6, and 0 is what
    // SetBureau leaves when it finds no row.
    for (int bureau : {0, 1, 7, -2, 60}) {
        SCOPED_TRACE(bureau);
        EXPECT_EQ(testing::LineCount(Place(bureau)), 0u);
    }
}

}  // namespace
}  // namespace orvan
