#pragma once
// What a layer adds to a drawn chart, as finished display strings: a heading after each
// palace's branch, a suffix after some lines, more lines under a palace and more lines in
// the centre. The text grid and the SVG picture draw them; without them both stay as they are.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"

namespace orvan::cli {

struct ExtraLine {
    std::string text;
    std::string_view kind;  // a style name for pictures ("flowing", "mark"); "" for none
};

struct PalaceExtras {
    std::string heading;                    // shown after the branch name
    std::vector<std::string> lineSuffixes;  // by line index; shorter than the palace is fine
    std::vector<ExtraLine> moreLines;
};

struct ChartExtras {
    std::array<PalaceExtras, kPalaceCount> palaces;  // by RingPos - 1
    std::vector<std::string> centreLines;
};

}  // namespace orvan::cli
