#pragma once
// The chart JSON writers live in the casting core; the command line's units name them here.

#include "cast/chart_json.h"

namespace orvan::cli {

using cast::AppendChartJson;
using cast::AppendErrorJson;
using cast::AppendJsonString;
using cast::NeedsJsonEscape;
using cast::TextConverter;

}  // namespace orvan::cli
