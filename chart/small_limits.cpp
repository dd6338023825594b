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

constexpr Branch SmallLimitStart(Branch yearBranch) {
    for (const StartRow& row : kSmallLimitStart)
        for (Branch year : row.years)
            if (year == yearBranch) return row.start;
    return yearBranch;  // unreachable: the four rows hold every branch once
}

// The twelve texts in RingPos order for each year branch and direction, worked out from
// the start table once: the palace k steps along the chart direction from the start shows
// the branch k after the year's own.
using LimitTexts = std::array<std::string_view, kPalaceCount>;
constexpr std::array<std::array<LimitTexts, 2>, kBranchCount> kLimitTexts = [] {
    std::array<std::array<LimitTexts, 2>, kBranchCount> all{};
    for (int year = 0; year < kBranchCount; ++year)
        for (ChartDirection direction : {ChartDirection::Forward, ChartDirection::Backward}) {
            const RingPos start = PosOf(SmallLimitStart(static_cast<Branch>(year)));
            LimitTexts& texts =
                all[static_cast<std::size_t>(year)][static_cast<std::size_t>(direction)];
            for (int k = 0; k < kBranchCount; ++k)
                texts[static_cast<std::size_t>(Move(start, Sign(direction) * k) - 1)] =
                    Name(static_cast<Branch>((year + k) % kBranchCount));
        }
    return all;
}();

}  // namespace

void WriteSmallLimits(Branch yearBranch, ChartDirection direction, ChartSheet& sheet) {
    const LimitTexts& texts =
        kLimitTexts[static_cast<std::size_t>(Value(yearBranch))][static_cast<std::size_t>(direction)];
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        SetText(sheet.SmallLimit(pos), texts[static_cast<std::size_t>(pos - 1)]);
}

}  // namespace orvan
