#pragma once
// The square chart in a terminal: a 4 x 4 grid with the twelve palaces around the
// edge and the birth data, label, element and bureau in the centre, painted from the
// one layout of draw/chart_layout.h.

#include <cstddef>
#include <string>
#include <string_view>

#include "draw/chart_layout.h"

namespace orvan::draw {

// Leading spaces are halved: the window's proportional font shows a space about half
// as wide as a letter, so this keeps the columns while every line fits a cell.
constexpr std::size_t ScaledLead(std::size_t lead) { return lead / 2; }

// Each cell's top border carries its branch on the left and its small-limit text on
// the right. Cells are wide enough for the longest line, at least kMinCellWidth, so
// the chart fits 160 columns. `convert`, when given, turns every shown text into the
// form to display (for instance Vietnamese letters).
inline constexpr std::size_t kMinCellWidth = 39;
// `extras`, when given, adds the layer texts: headings in the top borders, suffixes after
// lines, lines under each palace's own and lines under the centre's.
std::string RenderChartText(const ChartSheet& sheet, const ChartInput& input,
                            TextConverter convert = nullptr, const ChartExtras* extras = nullptr);
// The same from a drawing already laid out.
std::string RenderChartText(const ChartDrawing& drawing);

}  // namespace orvan::draw
