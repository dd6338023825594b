#pragma once
// The data one chart run shares: the birth data, the sheet the window shows, the
// per-run derived values, and BuildChart, which runs the twenty rule steps in order.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/vocabulary.h"

namespace orvan {

// The birth data as the window reads it; no step changes it.
struct ChartInput {
    std::string name;
    std::string sex = "Nam";
    std::string lunarDay = "1";
    std::string lunarMonth = "1";
    std::string yearStem = "Giap";
    std::string yearBranch = "Ti";
    std::string hour = "11:00 - 12:59 (Ti)";
    int solarDay = 1;
    int solarMonth = 1;
    int solarYear = 0;
};

// One display line: `lead` spaces, a fixed text from a rule table, `trail` spaces.
// The text always points at a literal, so a line costs no allocation.
struct PalaceLine {
    std::uint8_t lead = 0;
    std::string_view text;
    std::uint8_t trail = 0;

    std::string Render() const;  // the padded text, as the palace list shows it
    std::size_t Length() const { return lead + text.size() + trail; }
    friend bool operator==(const PalaceLine&, const PalaceLine&) = default;
};

// One palace's lines in the order they entered; never sorted, duplicates allowed.
// Clear keeps the capacity, so a sheet reused across runs stops allocating.
class PalaceBox {
public:
    void Clear() { lines_.clear(); }
    void Append(const PalaceLine& line) { lines_.push_back(line); }
    void InsertAtTop(const PalaceLine& line) { lines_.insert(lines_.begin(), line); }

    std::span<const PalaceLine> Lines() const { return lines_; }
    std::size_t Size() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const PalaceLine& operator[](std::size_t i) const { return lines_[i]; }

private:
    std::vector<PalaceLine> lines_;
};

// What the window shows; it persists between runs.
struct ChartSheet {
    std::array<PalaceBox, kPalaceCount> palaces;  // by RingPos - 1
    std::string yinYangLabel;
    std::string destinyElement;
    std::string bureau;
    std::array<std::string, kPalaceCount> smallLimits;  // by RingPos - 1
    RingPos lifePalacePos = kNoPos;

    PalaceBox& Palace(RingPos pos) { return palaces[static_cast<std::size_t>(pos - 1)]; }
    const PalaceBox& Palace(RingPos pos) const { return palaces[static_cast<std::size_t>(pos - 1)]; }
    PalaceBox& Palace(Branch b) { return Palace(PosOf(b)); }
    const PalaceBox& Palace(Branch b) const { return Palace(PosOf(b)); }
    std::string& SmallLimit(RingPos pos) { return smallLimits[static_cast<std::size_t>(pos - 1)]; }
    const std::string& SmallLimit(RingPos pos) const {
        return smallLimits[static_cast<std::size_t>(pos - 1)];
    }

    // Back to the state of a new window (texts empty, no life palace), keeping capacity.
    void Reset();
};

// Values one run passes from step to step; every field starts at 0 (none).
struct ChartState {
    int hourIndex = 0;
    int lifeCode = 0;
    int bodyCode = 0;
    RingPos bodyPalacePos = kNoPos;
    ChartDirection direction = ChartDirection::Forward;
    int bureauNumber = 0;
    int lunarDayNumber = 0;
    RingPos emperorPos = kNoPos;
    int yearBranchNumber = 0;
    int lunarMonthNumber = 0;
    int hourNumber = 0;
};

enum class ChartResult : std::uint8_t { Accepted, Rejected };
inline constexpr std::string_view kRejectedMessage = "Can Chi Ko Ha.p";

// Runs the twenty steps on the sheet. A Rejected run (stem and branch of different
// parity) is decided before anything changes and leaves the sheet untouched.
ChartResult BuildChart(const ChartInput& input, ChartSheet& sheet);

// The signature every step shares.
using ChartStep = void (*)(const ChartInput&, ChartSheet&, ChartState&);

}  // namespace orvan
