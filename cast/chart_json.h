#pragma once
// The chart as one compact JSON object, the output line of `orvan-cli batch` and of
// `orvan-cli chart --format json`. Written by hand so that a reused buffer makes a
// line without allocating, and so that the key order is fixed.

#include <string>
#include <string_view>

#include "chart/chart_sheet.h"
#include "chart/outcome.h"

namespace orvan::cast {

// Turns a display text into the form to be shown (for instance Vietnamese letters).
using TextConverter = std::string (*)(std::string_view);

// Appends `text` as a JSON string literal; bytes from 0x80 up pass through unchanged.
void AppendJsonString(std::string& out, std::string_view text);
// The escape of one byte that must not stand in a JSON string as it is: a quote, a backslash
// or a control character.
void AppendJsonEscape(std::string& out, unsigned char c);

// A quote, a backslash or a control character: what AppendJsonString escapes.
bool NeedsJsonEscape(std::string_view text);

// Appends the object for one run, without a newline: "result", "message" (Rejected
// only), the three centre texts, "lifePalacePos", "smallLimits" and "palaces", both
// keyed by branch name in ring order from Dan. A rejected run shows the sheet as it is.
void AppendChartJson(std::string& out, ChartResult result, const ChartSheet& sheet,
                     TextConverter convert = nullptr);

// Appends {"error":"line N: <reason>"}, without a newline.
void AppendErrorJson(std::string& out, long long lineNumber, std::string_view reason);

// Appends {"field","value","accepted","reason"}, the refusal as the page and the npm package
// hand it to JavaScript.
void AppendRefusalJson(std::string& out, const Refusal& refusal);

}  // namespace orvan::cast
