#pragma once
// Every reading layer of one chart, drawn from the finished sheet and the input beside it;
// the sheet is never written. A window, a page or the command line shows them as it likes:
// each item carries a stable ASCII key and its VIQR display text, positions are RingPos.

#include <optional>

#include "chart/chart_sheet.h"
#include "reading/brightness.h"
#include "reading/centre.h"
#include "reading/decade_layer.h"
#include "reading/layer_input.h"
#include "reading/month_layer.h"
#include "reading/palace_relations.h"
#include "reading/palace_stems.h"
#include "reading/patterns.h"
#include "reading/trace_layer.h"
#include "reading/viewing_year.h"

namespace orvan::reading {

struct Layers {
    std::optional<PalaceStemList> palaceStems;  // nothing when the year stem is unknown
    BrightnessTable brightnessTable = BrightnessTable::Vietnamese;
    SheetRatings brightness;
    CentreLayer centre;
    ViewingYearLayer viewingYear;
    PalaceNameKeys yearPalaceNames{};  // laid out from the viewing year's small-limit palace
    DecadeList decades;                // the chart's decades by age, as DecadesOf reads them
    DecadeLayer decade;                // the viewing year's, or the one asked for; number 0: none
    std::optional<MonthLayer> month;   // when a viewing month is asked for and can be read
    std::optional<DayLayer> day;
    RelationsList relations;
    std::optional<PatternScope> patternScope;  // set when patterns were asked for
    std::vector<PatternHit> patterns;
    bool traced = false;  // set when the trace was asked for
    std::vector<TraceItem> trace;
    RatingCache ratingCache;  // kept from chart to chart; shows nothing
};

// Fills `out`, reusing its lists' capacity, so a caller charting many people allocates
// nothing per chart once the lists have grown.
void ReadLayers(const ChartInput& input, const ChartSheet& sheet, const LayerInput& extra, Layers& out);

// A birth year whose stem and branch are not the input's year: the two cannot both be the
// person's. False when the input's year is no stem and branch pair.
bool BirthYearContradicts(const ChartInput& input, int birthYear);

}  // namespace orvan::reading
