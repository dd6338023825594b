#pragma once
// `orvan-cli batch` with a look at each charted line: its input, sheet and layers, as the
// command wrote them (the tests' view of a run).

#include <functional>
#include <span>
#include <string_view>

#include "chart/chart_sheet.h"
#include "cli/commands.h"
#include "reading/layers.h"

namespace orvan::cli {

// Sees each line that was charted, after its object is made: the line's input, the sheet,
// the result and, with --layers, the layers read (else nullptr). Bad lines are not seen.
using BatchObserver =
    std::function<void(const ChartInput&, const ChartSheet&, ChartResult, const reading::Layers*)>;

// RunBatch, with `observe` called for every charted line.
int RunBatch(std::span<const std::string_view> args, Streams io, const BatchObserver& observe);

}  // namespace orvan::cli
