#pragma once
// The square chart as a standalone SVG picture: the twelve palaces in their cells of the
// 4 x 4 chart with their lines in order and their small-limit texts, and the person's data
// with the label, destiny element and bureau in the four centre cells.

#include <string>

#include "chart/chart_sheet.h"
#include "cli/chart_extras.h"
#include "cli/chart_json.h"

namespace orvan::cli {

// `unicode` shows Vietnamese letters in place of VIQR. Leading spaces become horizontal
// offsets of one monospace column each, so the columns line up in any renderer; inner and
// trailing spaces are kept. Every text is escaped, and bytes that XML cannot carry
// (control characters, broken UTF-8) are dropped or replaced, so the result is always
// well-formed UTF-8 XML.
std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, bool unicode);
// The same with a converter of its own for the chart texts (nullptr for VIQR) and the layer
// texts of `extras`, which are shown as given: suffixes as their own text after a line,
// more lines styled by their kind.
std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                           const ChartExtras* extras);

}  // namespace orvan::cli
