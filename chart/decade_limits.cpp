#include "chart/decade_limits.h"

// Step 20 reads bureauNumber, direction and the sheet's lifePalacePos, and appends ten
// numbers from the life palace on; it writes no field.

#include <array>

namespace orvan {
namespace {

inline constexpr int kFirstBureau = 2;
inline constexpr int kLastBureau = 6;
inline constexpr int kDecadeCount = 10;
inline constexpr std::uint8_t kDecadeColumn = 33;

// bureau B: B, B + 10, ..., B + 90
// clang-format off
constexpr std::array<std::array<std::string_view, kDecadeCount>, kLastBureau - kFirstBureau + 1> kDecades{{
    {"2", "12", "22", "32", "42", "52", "62", "72", "82", "92"},
    {"3", "13", "23", "33", "43", "53", "63", "73", "83", "93"},
    {"4", "14", "24", "34", "44", "54", "64", "74", "84", "94"},
    {"5", "15", "25", "35", "45", "55", "65", "75", "85", "95"},
    {"6", "16", "26", "36", "46", "56", "66", "76", "86", "96"},
}};
// clang-format on

}  // namespace

void AppendDecadeLimits(const ChartInput&, ChartSheet& sheet, ChartState& state) {
    const int bureau = state.bureauNumber;
    const RingPos life = sheet.lifePalacePos;
    if (bureau < kFirstBureau || bureau > kLastBureau || life < 1 || life > kPalaceCount) return;
    const auto& numbers = kDecades[static_cast<std::size_t>(bureau - kFirstBureau)];
    // The first decade stands on the life palace; beside it in the chart direction, or on
    // Huynh De for a backward chart, where a school says so (school facts 10).
    const int d = Sign(state.direction);
    RingPos first = life;
    switch (state.rules.Get<FirstDecadePalace>(SchoolRule::FirstDecade)) {
        case FirstDecadePalace::Menh: break;
        case FirstDecadePalace::BesideMenh: first = Move(life, d); break;
        case FirstDecadePalace::MenhOrHuynhDe: first = d < 0 ? Move(life, -1) : life; break;
    }
    // The two palaces just before the first decade in the chart direction get no number.
    for (int k = 0; k < kDecadeCount; ++k)
        sheet.Palace(Move(first, k * d))
            .Append({kDecadeColumn, numbers[static_cast<std::size_t>(k)], 0});
}

namespace {

// The table's text a decade line could hold, found from its digits: the last digit is the
// bureau, the first the decade's place; the table's own text then decides.
std::string_view DecadeTextLike(std::string_view text) {
    if (text.empty() || text.size() > 2) return {};
    const char last = text.back();
    const char first = text.size() == 2 ? text.front() : '0';
    if (last < '0' + kFirstBureau || last > '0' + kLastBureau || first < '0' || first > '9') return {};
    return kDecades[static_cast<std::size_t>(last - '0' - kFirstBureau)][static_cast<std::size_t>(first - '0')];
}

}  // namespace

int DecadeStartIn(const PalaceBox& palace) {
    for (const PalaceLine& line : palace.Lines()) {
        if (line.lead != kDecadeColumn || line.trail != 0) continue;
        const std::string_view number = DecadeTextLike(line.text);
        if (!number.empty() && line.text == number) return ParseNumber(number);
    }
    return 0;
}

}  // namespace orvan
