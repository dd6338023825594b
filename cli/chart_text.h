#pragma once
// The square chart in a terminal: a 4 x 4 grid with the twelve palaces around the
// edge and the birth data, label, element and bureau in the centre.

#include <cstddef>
#include <string>
#include <string_view>

#include "chart/chart_sheet.h"
#include "cli/chart_extras.h"
#include "cli/chart_json.h"

namespace orvan::cli {

// Leading spaces are halved: the window's proportional font shows a space about half
// as wide as a letter, so this keeps the columns while every line fits a cell.
constexpr std::size_t ScaledLead(std::size_t lead) { return lead / 2; }

// Columns a text takes in a terminal: UTF-8 continuation bytes and combining marks
// take none.
std::size_t DisplayWidth(std::string_view text);

// Each cell's top border carries its branch on the left and its small-limit text on
// the right. Cells are wide enough for the longest line, at least kMinCellWidth, so
// the chart fits 160 columns. `convert`, when given, turns every shown text into the
// form to display (for instance Vietnamese letters).
inline constexpr std::size_t kMinCellWidth = 39;
// `extras`, when given, adds the layer texts: headings in the top borders, suffixes after
// lines, lines under each palace's own and lines under the centre's.
std::string RenderChartText(const ChartSheet& sheet, const ChartInput& input,
                            TextConverter convert = nullptr, const ChartExtras* extras = nullptr);

}  // namespace orvan::cli
