#pragma once
// The body of `orvan-cli batch` without its command line, so that other front ends (the
// web page) chart a line by the very code the command runs.

#include <functional>
#include <iosfwd>

#include "chart/chart_sheet.h"

namespace orvan::cli {

struct BatchOptions {
    bool carrySheet = false;  // keep one sheet across the lines, as the window does
};

// Sees each line that was charted, after its object is made: the line's input, the sheet
// and the result. Bad lines are not seen.
using BatchObserver = std::function<void(const ChartInput&, const ChartSheet&, ChartResult)>;

// Reads JSON Lines from `in` and writes one object per line to `out`, as the command does;
// false when any line was bad.
bool CastBatch(std::istream& in, std::ostream& out, const BatchOptions& options,
               const BatchObserver& observe = nullptr);

}  // namespace orvan::cli
