#pragma once
// The chart as a reading sheet in Markdown, for people and assistants: the conventions it was
// cast with, the centre, every palace with its stars, brightness, transformations and four
// sides, the named patterns with their conditions, and the decade and year being viewed.
// Stable ASCII keys stand beside every name so a reader can cite them; no interpretation.

#include <string>

#include "cast/cast.h"
#include "cast/chart_json.h"

namespace orvan::cast {

// Appends the sheet of an accepted cast. `convert` shows the chart texts (ToVietnamese for
// Vietnamese letters); nullptr keeps them VIQR, and pattern names then become their keys
// spelt out, so the whole sheet is ASCII. A cast without layers has them read here (the
// JSON is not changed by that); patterns not asked for are read with the confirmed scope.
void AppendChartMarkdown(std::string& out, const Cast& cast, TextConverter convert);

// The same sheet escaped as the inside of a JSON string, as a JSON writer escapes the sheet's
// text (a reply that carries it is written without a second pass). False, with `out` as it
// was, when a text of the chart is not UTF-8, which a JSON writer must replace its own way.
bool AppendChartMarkdownInJson(std::string& out, const Cast& cast, TextConverter convert);

}  // namespace orvan::cast
