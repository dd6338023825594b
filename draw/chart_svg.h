#pragma once
// The square chart as a standalone SVG picture, painted from the one layout of
// draw/chart_layout.h: the twelve palaces in their cells with their lines in order and the
// branch, stem and small limit in the footer, the person's data with the label, destiny
// element and bureau in the four centre cells.

#include <string>

#include "draw/chart_layout.h"

namespace orvan::draw {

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
// The same from a drawing already laid out.
std::string RenderChartSvg(const ChartDrawing& drawing);

}  // namespace orvan::draw
