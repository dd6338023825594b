#include "chart/branch_group_stars.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/chart/line_helpers.h"

namespace orvan {
namespace {

using testing::LineCount;
using testing::Lines;
using testing::PalacesOf;
using enum Branch;
using enum ChartDirection;

const std::string kPhaToai = "[49] \"Pha' Toa'i\"";
const std::string kCoThan = "[49] \"Co^ Tha^`n\"";
const std::string kQuaTu = "[49] \"Qua? Tu'\"";
const std::string kKiepSat = "[49] \"Kie^'p Sa't\"";
const std::string kDaoHoa = "\"-Da`o Hoa\"";
const std::string kThienMa = "\"Thie^n Ma~\"";
const std::string kHoaCai = "\"Hoa Cai'\"";
const std::string kFire = "[49] \"Ho?a Tinh\"";
const std::string kBell = "[49] \"Linh Tinh\"";

ChartSheet GroupChart(const std::string& yearBranch, ChartDirection direction, int hourNumber) {
    ChartInput input;
    input.yearBranch = yearBranch;
    ChartState state;
    state.direction = direction;
    state.hourNumber = hourNumber;
    ChartSheet sheet;
    PlaceBranchGroupStars(input, sheet, state);
    return sheet;
}

struct GroupCase { Branch year, phaToai, coThan, quaTu, kiepSat, daoHoa, thienMa, hoaCai; };

TEST(BranchGroupStars, EachYearBranchFindsItsGroups) {
    const GroupCase cases[] = {
        // year  Pha Toai  Co Than  Qua Tu  Kiep Sat  Dao Hoa  Thien Ma  Hoa Cai
        {Ti,     Ty,       Dan,     Tuat,   Ty,       Dau,     Dan,      Thin},
        {Suu,    Suu,      Dan,     Tuat,   Dan,      Ngo,     Hoi,      Suu },
        {Dan,    Dau,      Ty,      Suu,    Hoi,      Mao,     Than,     Tuat},
        {Mao,    Ty,       Ty,      Suu,    Than,     Ti,      Ty,       Mui },
        {Thin,   Suu,      Ty,      Suu,    Ty,       Dau,     Dan,      Thin},
        {Ty,     Dau,      Than,    Thin,   Dan,      Ngo,     Hoi,      Suu },
        {Ngo,    Ty,       Than,    Thin,   Hoi,      Mao,     Than,     Tuat},
        {Mui,    Suu,      Than,    Thin,   Than,     Ti,      Ty,       Mui },
        {Than,   Dau,      Hoi,     Mui,    Ty,       Dau,     Dan,      Thin},
        {Dau,    Ty,       Hoi,     Mui,    Dan,      Ngo,     Hoi,      Suu },
        {Tuat,   Suu,      Hoi,     Mui,    Hoi,      Mao,     Than,     Tuat},
        {Hoi,    Dau,      Dan,     Tuat,   Than,     Ti,      Ty,       Mui },
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(Name(c.year));
        const ChartSheet sheet = GroupChart(std::string(Name(c.year)), Forward, 0);
        EXPECT_EQ(LineCount(sheet), 7u);  // no Fire or Bell without an hour
        EXPECT_EQ(PalacesOf(sheet, kPhaToai), std::vector{c.phaToai});
        EXPECT_EQ(PalacesOf(sheet, kCoThan), std::vector{c.coThan});
        EXPECT_EQ(PalacesOf(sheet, kQuaTu), std::vector{c.quaTu});
        EXPECT_EQ(PalacesOf(sheet, kKiepSat), std::vector{c.kiepSat});
        EXPECT_EQ(PalacesOf(sheet, kDaoHoa), std::vector{c.daoHoa});
        EXPECT_EQ(PalacesOf(sheet, kThienMa), std::vector{c.thienMa});
        EXPECT_EQ(PalacesOf(sheet, kHoaCai), std::vector{c.hoaCai});
    }
}

TEST(BranchGroupStars, YearTiHourTiForwardInAppendOrder) {
    const ChartSheet sheet = GroupChart("Ti", Forward, 1);
    EXPECT_EQ(LineCount(sheet), 9u);
    EXPECT_EQ(Lines(sheet.Palace(Ty)), (std::vector{kPhaToai, kKiepSat}));
    EXPECT_EQ(Lines(sheet.Palace(Dan)), (std::vector{kCoThan, kThienMa, kFire}));
    EXPECT_EQ(Lines(sheet.Palace(Tuat)), (std::vector{kQuaTu, kBell}));
    EXPECT_EQ(Lines(sheet.Palace(Dau)), std::vector{kDaoHoa});
    EXPECT_EQ(Lines(sheet.Palace(Thin)), std::vector{kHoaCai});
}

TEST(BranchGroupStars, FireStandsAboveBellInASharedPalace) {
    const ChartSheet forward = GroupChart("Dan", Forward, 2);
    EXPECT_EQ(Lines(forward.Palace(Dan)), (std::vector{kFire, kBell}));
    const ChartSheet backward = GroupChart("Dan", Backward, 2);
    EXPECT_EQ(PalacesOf(backward, kFire), std::vector{Ti});
    EXPECT_EQ(PalacesOf(backward, kBell), std::vector{Thin});
}

TEST(BranchGroupStars, UnknownYearBranchPlacesNothing) {
    for (const char* year : {"ti", "Ti ", " Ti", "", "TI", "Hoi Ti"}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(LineCount(GroupChart(year, Forward, 1)), 0u);
    }
}

TEST(BranchGroupStars, FireAndBellNeedAnHourNumber) {
    for (int hourNumber : {0, -1, 13}) {
        SCOPED_TRACE(hourNumber);
        const ChartSheet sheet = GroupChart("Ngo", Backward, hourNumber);
        EXPECT_EQ(LineCount(sheet), 7u);
        EXPECT_TRUE(PalacesOf(sheet, kFire).empty());
        EXPECT_TRUE(PalacesOf(sheet, kBell).empty());
    }
}

// One row per hour branch Ti .. Hoi.
struct FireBellRow { Branch forwardFire, forwardBell, backwardFire, backwardBell; };
struct TriadCase { std::array<Branch, 3> years; std::array<FireBellRow, 12> rows; };

// clang-format off
const TriadCase kFireBellTables[] = {
    {{Dan, Ngo, Tuat}, {{
        {Suu,  Mao,  Suu,  Mao }, {Dan,  Dan,  Ti,   Thin}, {Mao,  Suu,  Hoi,  Ty  },
        {Thin, Ti,   Tuat, Ngo }, {Ty,   Hoi,  Dau,  Mui }, {Ngo,  Tuat, Than, Than},
        {Mui,  Dau,  Mui,  Dau }, {Than, Than, Ngo,  Tuat}, {Dau,  Mui,  Ty,   Hoi },
        {Tuat, Ngo,  Thin, Ti  }, {Hoi,  Ty,   Mao,  Suu }, {Ti,   Thin, Dan,  Dan },
    }}},
    {{Ty, Dau, Suu}, {{
        {Mao,  Tuat, Mao,  Tuat}, {Thin, Dau,  Dan,  Hoi }, {Ty,   Than, Suu,  Ti  },
        {Ngo,  Mui,  Ti,   Suu }, {Mui,  Ngo,  Hoi,  Dan }, {Than, Ty,   Tuat, Mao },
        {Dau,  Thin, Dau,  Thin}, {Tuat, Mao,  Than, Ty  }, {Hoi,  Dan,  Mui,  Ngo },
        {Ti,   Suu,  Ngo,  Mui }, {Suu,  Ti,   Ty,   Than}, {Dan,  Hoi,  Thin, Dau },
    }}},
    {{Than, Ti, Thin}, {{
        {Dan,  Tuat, Dan,  Tuat}, {Mao,  Dau,  Suu,  Hoi }, {Thin, Than, Ti,   Ti  },
        {Ty,   Mui,  Hoi,  Suu }, {Ngo,  Ngo,  Tuat, Dan }, {Mui,  Ty,   Dau,  Mao },
        {Than, Thin, Than, Thin}, {Dau,  Mao,  Mui,  Ty  }, {Tuat, Dan,  Ngo,  Ngo },
        {Hoi,  Suu,  Ty,   Mui }, {Ti,   Ti,   Thin, Than}, {Suu,  Hoi,  Mao,  Dau },
    }}},
    {{Hoi, Mao, Mui}, {{
        {Dau,  Tuat, Dau,  Tuat}, {Tuat, Dau,  Than, Hoi }, {Hoi,  Than, Mui,  Ti  },
        {Ti,   Mui,  Ngo,  Suu }, {Suu,  Ngo,  Ty,   Dan }, {Dan,  Ty,   Thin, Mao },
        {Mao,  Thin, Mao,  Thin}, {Thin, Mao,  Dan,  Ty  }, {Ty,   Dan,  Suu,  Ngo },
        {Ngo,  Suu,  Ti,   Mui }, {Mui,  Ti,   Hoi,  Than}, {Than, Hoi,  Tuat, Dau },
    }}},
};
// clang-format on

TEST(BranchGroupStars, FireAndBellByTriadHourAndDirection) {
    for (const TriadCase& triad : kFireBellTables) {
        for (Branch year : triad.years) {
            for (int h = 1; h <= 12; ++h) {
                SCOPED_TRACE(std::string(Name(year)) + " hour " + std::to_string(h));
                const FireBellRow& row = triad.rows[static_cast<std::size_t>(h - 1)];
                const ChartSheet fwd = GroupChart(std::string(Name(year)), Forward, h);
                EXPECT_EQ(PalacesOf(fwd, kFire), std::vector{row.forwardFire});
                EXPECT_EQ(PalacesOf(fwd, kBell), std::vector{row.forwardBell});
                const ChartSheet bwd = GroupChart(std::string(Name(year)), Backward, h);
                EXPECT_EQ(PalacesOf(bwd, kFire), std::vector{row.backwardFire});
                EXPECT_EQ(PalacesOf(bwd, kBell), std::vector{row.backwardBell});
            }
        }
    }
}

}  // namespace
}  // namespace orvan
