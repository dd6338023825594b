// Small limits: every row of the published result table, both directions.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "chart/small_limits.h"

namespace orvan {
namespace {

constexpr ChartDirection kFwd = ChartDirection::Forward;
constexpr ChartDirection kBwd = ChartDirection::Backward;

// Year branch, direction, the palace that shows the year's own name, then the text of every
// palace in RingPos order.
struct SmallLimitCase {
    std::string_view year;
    ChartDirection direction;
    std::string_view start;
    std::array<std::string_view, kPalaceCount> texts;
};
// clang-format off
constexpr SmallLimitCase kSmallLimits[] = {
    // year   dir   start    Dan     Mao     Thin    Ty      Ngo     Mui     Than    Dau     Tuat    Hoi     Ti      Suu
    {"Ti",   kFwd, "Tuat", {"Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao" }},
    {"Ti",   kBwd, "Tuat", {"Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau" }},
    {"Suu",  kFwd, "Mui",  {"Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui" }},
    {"Suu",  kBwd, "Mui",  {"Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui" }},
    {"Dan",  kFwd, "Thin", {"Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi" }},
    {"Dan",  kBwd, "Thin", {"Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty"  }},
    {"Mao",  kFwd, "Suu",  {"Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao" }},
    {"Mao",  kBwd, "Suu",  {"Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao" }},
    {"Thin", kFwd, "Tuat", {"Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui" }},
    {"Thin", kBwd, "Tuat", {"Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu" }},
    {"Ty",   kFwd, "Mui",  {"Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi" }},
    {"Ty",   kBwd, "Mui",  {"Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi" }},
    {"Ngo",  kFwd, "Thin", {"Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao" }},
    {"Ngo",  kBwd, "Thin", {"Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau" }},
    {"Mui",  kFwd, "Suu",  {"Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui" }},
    {"Mui",  kBwd, "Suu",  {"Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui" }},
    {"Than", kFwd, "Tuat", {"Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi" }},
    {"Than", kBwd, "Tuat", {"Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty"  }},
    {"Dau",  kFwd, "Mui",  {"Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao" }},
    {"Dau",  kBwd, "Mui",  {"Dan",  "Suu",  "Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao" }},
    {"Tuat", kFwd, "Thin", {"Than", "Dau",  "Tuat", "Hoi",  "Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui" }},
    {"Tuat", kBwd, "Thin", {"Ti",   "Hoi",  "Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu" }},
    {"Hoi",  kFwd, "Suu",  {"Ti",   "Suu",  "Dan",  "Mao",  "Thin", "Ty",   "Ngo",  "Mui",  "Than", "Dau",  "Tuat", "Hoi" }},
    {"Hoi",  kBwd, "Suu",  {"Tuat", "Dau",  "Than", "Mui",  "Ngo",  "Ty",   "Thin", "Mao",  "Dan",  "Suu",  "Ti",   "Hoi" }},
};
// clang-format on

TEST(SmallLimits, EveryYearBranchAndDirection) {
    for (const SmallLimitCase& c : kSmallLimits) {
        SCOPED_TRACE(testing::Message() << c.year << (c.direction == kFwd ? " Forward" : " Backward"));
        ChartSheet sheet;
        WriteSmallLimits(*FindBranch(c.year), c.direction, sheet);
        EXPECT_EQ(sheet.SmallLimit(PosOf(*FindBranch(c.start))), c.year);
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
            EXPECT_EQ(sheet.SmallLimit(pos), c.texts[static_cast<std::size_t>(pos - 1)])
                << "palace " << Name(BranchAt(pos));
    }
}

}  // namespace
}  // namespace orvan
