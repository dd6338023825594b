#pragma once
// Brightness of stars: the level, one of Mieu, Vuong, Dac, Binh and Ham, of each star line
// of a finished sheet that the chosen table rates, read from the palace's branch.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"

namespace orvan::reading {

enum class Level : std::uint8_t { None, M, V, D, B, H };  // Mieu Vuong Dac Binh Ham
// The stable letter for data ("M" "V" "D" "B" "H"), "" for None.
std::string_view LevelLetter(Level level);
// The letter as a chart shows it, in VIQR: Dac is "-D".
std::string_view LevelText(Level level);

// The tables schools use; Vietnamese is the default.
enum class BrightnessTable : std::uint8_t { Vietnamese, MajorStars, WebTexts, FiveLevelChinese };
struct BrightnessTableInfo {
    BrightnessTable table;
    std::string_view name;    // the option value
    std::string_view source;  // one line for help texts
};
std::span<const BrightnessTableInfo> BrightnessTables();
std::optional<BrightnessTable> FindBrightnessTable(std::string_view name);
std::string_view NameOf(BrightnessTable table);

// Level of the star with this key in a palace of this branch; None when unrated.
Level LevelOf(BrightnessTable table, std::string_view starKey, Branch branch);

// One rated line: its index among the palace's lines, the star's key and its level.
struct RatedLine {
    std::size_t line = 0;
    std::string_view key;
    Level level = Level::None;
    friend bool operator==(const RatedLine&, const RatedLine&) = default;
};
using PalaceRatings = std::vector<RatedLine>;
using SheetRatings = std::array<PalaceRatings, kPalaceCount>;  // by RingPos - 1

// Fills `out` with the rated lines of every palace in line order, reusing its capacity.
void RateSheet(const ChartSheet& sheet, BrightnessTable table, SheetRatings& out);

}  // namespace orvan::reading
