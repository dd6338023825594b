#include "reading/palace_stems.h"

// Reads the year stem of the input only.

namespace orvan::reading {
namespace {

using enum Stem;

// Stem of lunar month 1 (the Dan month) by year stem: table 3.3.
struct TigerRow { Stem a, b; Stem monthOne; };
// clang-format off
constexpr std::array<TigerRow, 5> kMonthOne{{
    // year stems    month 1
    {Giap, Ky,       Binh},
    {At,   Canh,     Mau },
    {Binh, Tan,      Canh},
    {Dinh, Nham,     Nham},
    {Mau,  Qui,      Giap},
}};
// clang-format on

constexpr Stem StemAfter(Stem s, int steps) {
    return static_cast<Stem>(((Value(s) + steps) % kStemCount + kStemCount) % kStemCount);
}

}  // namespace

Stem MonthOneStem(Stem year) {
    for (const TigerRow& row : kMonthOne)
        if (row.a == year || row.b == year) return row.monthOne;
    return year;  // unreachable: the five rows hold every stem
}

std::optional<Stem> MonthStem(Stem year, int month) {
    if (month < 1 || month > 12) return std::nullopt;
    return StemAfter(MonthOneStem(year), month - 1);
}

// RingPos 1 is Dan, and the ring runs clockwise as the months do.
Stem PalaceStem(Stem year, RingPos pos) { return StemAfter(MonthOneStem(year), pos - 1); }

std::optional<PalaceStemList> PalaceStems(const ChartInput& input) { return PalaceStems(ReadInputFacts(input)); }

std::optional<PalaceStemList> PalaceStems(const InputFacts& facts) {
    const std::optional<Stem> year = facts.stem;
    if (!year) return std::nullopt;
    PalaceStemList stems{};
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) stems[static_cast<std::size_t>(pos - 1)] = PalaceStem(*year, pos);
    return stems;
}

}  // namespace orvan::reading
