#pragma once
// The reading layers on the command line: the "layers" object of the chart JSON, and the
// extras the text grid and the SVG picture draw.

#include <array>
#include <optional>
#include <string>

#include "chart/chart_sheet.h"
#include "cli/chart_extras.h"
#include "cli/chart_json.h"
#include "cli/options.h"
#include "reading/layers.h"

namespace orvan::cli {

// Appends ,"layers":{...} (or ,"layers":null for a rejected run), without the closing brace
// of the chart object: call it on the chart object with its last "}" taken off.
void AppendLayersJson(std::string& out, const reading::Layers* layers);

// The chart object of AppendChartJson with "layers" after "palaces".
void AppendChartJsonWithLayers(std::string& out, ChartResult result, const ChartSheet& sheet,
                               const reading::Layers* layers, TextConverter convert = nullptr);

// The viewing-year layer alone, {"year":...,"transformations":[...]}, as in "layers".
void AppendViewingYearJson(std::string& out, const reading::ViewingYearLayer& year);

// The layer texts for a drawing, each through `convert` (nullptr: VIQR).
using reading::LayerExtras;

// The current year of the clock, the viewing year when none is given.
int CurrentYear();

// The layer options chart and batch share, for their option tables.
inline constexpr std::array<OptionDef, 4> kLayerOptions{{
    {"layers",       "",      "add the reading layers: palace stems, brightness, the centre, the viewing year"},
    {"viewing-year", "Y",     "the viewing year of the layers (default the current year)"},
    {"birth-year",   "B",     "the lunar birth year, for the age (its stem and branch must be the chart's)"},
    {"brightness",   "TABLE", "brightness table: vn (default), vn-major, vn-web or cn-5"},
}};

struct LayerRequest {
    bool on = false;
    reading::LayerInput extra;
};
// Reads the layer options into `request`; on a bad value, or a layer option without
// --layers, returns the one-line reason.
std::optional<std::string> ReadLayerRequest(const ParsedArgs& parsed, LayerRequest& request);
// The reason a birth year cannot belong to this input, if it cannot.
std::optional<std::string> BirthYearProblem(const ChartInput& input, const reading::LayerInput& extra);

}  // namespace orvan::cli
