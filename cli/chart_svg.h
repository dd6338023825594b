#pragma once
// The SVG painter lives in draw/; the command line, the page and the server keep calling it
// by these names.

#include "cli/chart_extras.h"
#include "cli/chart_json.h"
#include "draw/chart_svg.h"

namespace orvan::cli {

using draw::RenderChartSvg;

}  // namespace orvan::cli
