#pragma once
// What a layer adds to a drawn chart; the text grid and the SVG picture draw it, and
// without it both stay as they are. The types live with the layers, shared by every surface.

#include "reading/layer_texts.h"

namespace orvan::cli {

using reading::ChartExtras;
using reading::ExtraLine;
using reading::PalaceExtras;

}  // namespace orvan::cli
