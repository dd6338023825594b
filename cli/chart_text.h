#pragma once
// The terminal painter lives in draw/; the command line keeps calling it by these names.

#include "cli/chart_extras.h"
#include "cli/chart_json.h"
#include "draw/chart_text.h"

namespace orvan::cli {

using draw::DisplayWidth;
using draw::kMinCellWidth;
using draw::RenderChartText;
using draw::ScaledLead;

}  // namespace orvan::cli
