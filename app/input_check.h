#pragma once
// The chart command's check of the typed birth data: a field that would chart only partly
// is refused before anything is read into the members, with its control and a message
// naming the field and what it accepts.

#include <optional>

#include "app/data_exchange.h"
#include "chart/chart_sheet.h"

namespace orvan {

// Reads the controls as the chart command would (into copies: the members stay as they
// are) and checks the result; nothing when every checked field passes.
std::optional<ReadFailure> RefusedField(const ControlMap& controls, const ChartInput& input, const ChartSheet& sheet,
                                        const DisplayFn& display);

// Checks an input already read (CheckChartInput): nothing when it passes, and then its
// fields are written back as the engine spells them; else the control and message.
std::optional<ReadFailure> RefusedInput(ChartInput& input);

}  // namespace orvan
