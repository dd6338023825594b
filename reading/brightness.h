#pragma once
// Brightness of stars: the level, one of Mieu, Vuong, Dac, Binh and Ham, of each star line
// of a finished sheet that the chosen table rates, read from the palace's branch.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// The keys of the stars the table rates, in table order.
std::vector<std::string_view> RatedStarKeys(BrightnessTable table);

// Level of the star with this key in a palace of this branch; None when unrated.
Level LevelOf(BrightnessTable table, std::string_view starKey, Branch branch);

// One rated line: its index among the palace's lines, the star's key and its level.
struct RatedLine {
    std::size_t line = 0;  // index among the palace's lines
    std::string_view key;
    Level level = Level::None;
    friend bool operator==(const RatedLine&, const RatedLine&) = default;
};
using PalaceRatings = std::vector<RatedLine>;
using SheetRatings = std::array<PalaceRatings, kPalaceCount>;  // by RingPos - 1

// What RateSheet found for each line text it met, by the text's address: a sheet's texts
// are the engine's literals, a few hundred addresses that recur on every chart, and a
// literal's bytes never change. One per caller, so readers on other threads share nothing.
class RatingCache {
public:
    struct Entry {
        const char* data = nullptr;
        std::size_t size = 0;
        int row = -1;  // index into the table's rows by star text, -1 for no star
    };
    static constexpr int kSlotBits = 11;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    Entry& SlotFor(std::string_view text) {
        if (!entries_) entries_ = std::make_unique<std::array<Entry, kSlots>>();
        // Fibonacci hashing spreads the packed literal addresses over the slots.
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(text.data()) + text.size();
        return (*entries_)[static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits))];
    }

    RatingCache() = default;
    // A copy starts empty: what the cache holds is only found again.
    RatingCache(const RatingCache&) {}
    RatingCache& operator=(const RatingCache&) { return *this; }
    RatingCache(RatingCache&&) noexcept = default;
    RatingCache& operator=(RatingCache&&) noexcept = default;

private:
    // Made by the first look-up: a cast without layers never fills these 48 KB.
    std::unique_ptr<std::array<Entry, kSlots>> entries_;
};

// Fills `out` with the rated lines of every palace in line order, reusing its capacity.
void RateSheet(const ChartSheet& sheet, BrightnessTable table, SheetRatings& out);
void RateSheet(const ChartSheet& sheet, BrightnessTable table, SheetRatings& out, RatingCache& cache);

}  // namespace orvan::reading
