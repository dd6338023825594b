#pragma once
// What the layers add to a drawn chart, as finished display strings: a heading after each
// palace's branch, a suffix after some lines, more lines under a palace and more lines in
// the centre. Every surface that draws a chart (the text grid, the SVG picture, the window
// and its pictures) takes them from here, so all show the same texts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"
#include "reading/layers.h"

namespace orvan::reading {

// VIQR in, display text out; nullptr keeps VIQR.
using TextConverter = std::string (*)(std::string_view);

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

// The layer texts for a drawing, each through `convert`.
ChartExtras LayerExtras(const Layers& layers, const ChartSheet& sheet, TextConverter convert);

}  // namespace orvan::reading
