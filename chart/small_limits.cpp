// Small limits: each palace's small-limit text names a branch. Reads the year branch and
// the chart direction; writes all twelve smallLimits texts of the sheet, nothing else.
#include "chart/small_limits.h"

#include <array>

namespace orvan {

namespace {

// The palace that shows the year's own branch name.
struct StartRow { std::array<Branch, 3> years; Branch start; };
// clang-format off
constexpr std::array<StartRow, 4> kSmallLimitStart{{
    // year branches                          start
    {{Branch::Dan,  Branch::Ngo, Branch::Tuat}, Branch::Thin},
    {{Branch::Than, Branch::Ti,  Branch::Thin}, Branch::Tuat},
    {{Branch::Ty,   Branch::Dau, Branch::Suu},  Branch::Mui },
    {{Branch::Hoi,  Branch::Mao, Branch::Mui},  Branch::Suu },
}};
// clang-format on

Branch SmallLimitStart(Branch yearBranch) {
    for (const StartRow& row : kSmallLimitStart)
        for (Branch year : row.years)
            if (year == yearBranch) return row.start;
    return yearBranch;  // unreachable: the four rows hold every branch once
}

}  // namespace

void WriteSmallLimits(Branch yearBranch, ChartDirection direction, ChartSheet& sheet) {
    const RingPos start = PosOf(SmallLimitStart(yearBranch));
    // The palace k steps along the chart direction shows the branch k after the year's own.
    for (int k = 0; k < kBranchCount; ++k) {
        const auto name = static_cast<Branch>((Value(yearBranch) + k) % kBranchCount);
        SetText(sheet.SmallLimit(Move(start, Sign(direction) * k)), Name(name));
    }
}

}  // namespace orvan
