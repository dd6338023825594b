#include "reading/pillars.h"

#include <array>

#include "reading/palace_stems.h"

namespace orvan::reading {
namespace {

using enum Stem;

constexpr int Wrap(long long value, int count) {
    return static_cast<int>((value % count + count) % count);
}

// Stem of the Ti hour by day stem: table 3.4.
struct RatRow { Stem a, b; Stem tiHour; };
// clang-format off
constexpr std::array<RatRow, 5> kTiHour{{
    // day stems     Ti hour
    {Giap, Ky,       Giap},
    {At,   Canh,     Binh},
    {Binh, Tan,      Mau },
    {Dinh, Nham,     Canh},
    {Mau,  Qui,      Nham},
}};
// clang-format on

// 1984 began a sixty-year cycle at Giap Ti.
inline constexpr int kGiapTiYear = 1984;
// Day stem (JDN + 9) mod 10, branch (JDN + 1) mod 12: table 3.5.
inline constexpr int kDayStemOffset = 9;
inline constexpr int kDayBranchOffset = 1;

}  // namespace

std::string PillarName(const Pillar& pillar) {
    std::string name(Name(pillar.stem));
    name += ' ';
    name += Name(pillar.branch);
    return name;
}

Pillar YearPillarOf(int lunarYear) {
    const long long n = static_cast<long long>(lunarYear) - kGiapTiYear;
    return {static_cast<Stem>(Wrap(n, kStemCount)), static_cast<Branch>(Wrap(n, kBranchCount))};
}

std::optional<Pillar> MonthPillar(Stem year, int month) {
    const std::optional<Stem> stem = MonthStem(year, month);
    if (!stem) return std::nullopt;
    return Pillar{*stem, static_cast<Branch>(Wrap(Value(Branch::Dan) + month - 1, kBranchCount))};
}

Pillar DayPillar(DayNumber day) {
    return {static_cast<Stem>(Wrap(static_cast<long long>(day) + kDayStemOffset, kStemCount)),
            static_cast<Branch>(Wrap(static_cast<long long>(day) + kDayBranchOffset, kBranchCount))};
}

Pillar HourPillar(Stem day, Branch hour) {
    Stem tiHour = Giap;
    for (const RatRow& row : kTiHour)
        if (row.a == day || row.b == day) tiHour = row.tiHour;
    return {static_cast<Stem>(Wrap(Value(tiHour) + Value(hour), kStemCount)), hour};
}

}  // namespace orvan::reading
