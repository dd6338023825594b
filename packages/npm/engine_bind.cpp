// The npm package's engine: the bindings' four calls through embind. Each returns the
// command line's JSON text for the JavaScript side to parse (faster than building objects
// here), or "!" and the refusal as {"field","value","accepted","reason"}: its UTF-8 bytes
// as a view of the module's memory, valid until the next call, for TextDecoder (embind's
// own string return reads the bytes one by one in JavaScript). The chart, the call made
// most, comes as words and a text instead (chart_tape.h), and its line mostly by two plain
// exported functions rather than embind.

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cast/chart_json.h"
#include "cast/layers_json.h"
#include "packages/core/engine.h"
#include "packages/npm/chart_tape.h"

namespace {

// The calendar files sit at the root of the module's file system.
orvan::binding::Engine& TheEngine() {
    static orvan::binding::Engine engine("/");
    return engine;
}

std::string out;
std::string answer;

emscripten::val Answer(const std::optional<orvan::Refusal>& refusal) {
    const std::string* text = &out;
    if (refusal) {
        answer = "!";
        orvan::cast::AppendRefusalJson(answer, *refusal);
        text = &answer;
    }
    return emscripten::val(emscripten::typed_memory_view(text->size(), reinterpret_cast<const unsigned char*>(text->data())));
}

orvan::npm::ChartTape tape;

// The chart as text and words (chart_tape.h); a line with the timeline, or with a school
// or a comparison, whose keys read the sheet, goes as text alone.
const std::vector<std::int32_t>& CastWords(std::string_view line, bool timeline) {
    orvan::binding::Engine& engine = TheEngine();
    tape.Begin();
    std::int32_t kind = orvan::npm::ChartTape::kText;
    std::optional<orvan::Refusal> refusal;
    if (timeline) {
        refusal = engine.CastChart(line, out, true);
    } else {
        out.clear();
        refusal = engine.CastOnly(line);
        if (!refusal) {
            orvan::cast::Cast& chart = engine.Chart();
            if (!chart.school.named && !chart.compare && tape.TakeParts(chart)) kind = orvan::npm::ChartTape::kParts;
            orvan::cast::AppendCastJson(out, chart);
        }
    }
    const std::string* text = &out;
    if (refusal) {
        answer.clear();
        orvan::cast::AppendRefusalJson(answer, *refusal);
        text = &answer;
        kind = orvan::npm::ChartTape::kRefusal;
    }
    return tape.Finish(kind, *text);
}

emscripten::val CastChart(const std::string& line, bool timeline) {
    const std::vector<std::int32_t>& words = CastWords(line, timeline);
    return emscripten::val(emscripten::typed_memory_view(words.size(), words.data()));
}

// The line's UTF-8, which JavaScript writes straight into the module's memory: embind
// copies a string in by a loop over its characters.
std::vector<char> lineBytes;

}  // namespace

// Room for a line of `size` bytes: where JavaScript writes it, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE char* orvan_npm_line_buffer(int size) {
    lineBytes.resize(static_cast<std::size_t>(size < 1 ? 1 : size));
    return lineBytes.data();
}

// castChart of the first `size` bytes there: the address of its words.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* orvan_npm_cast_chart(int size, int timeline) {
    const std::size_t n = size < 0 ? 0 : static_cast<std::size_t>(size);
    return CastWords(std::string_view(lineBytes.data(), n < lineBytes.size() ? n : lineBytes.size()), timeline != 0).data();
}

namespace {

emscripten::val BirthMoment(const std::string& line) { return Answer(TheEngine().BirthMoment(line, out)); }

emscripten::val ConvertSolarDate(int day, int month, int year, const std::string& calendar) {
    return Answer(TheEngine().ConvertSolarDate(day, month, year, calendar, out));
}

// kNoYear for from or to: the command's default.
constexpr int kNoYear = INT_MIN;

emscripten::val Timeline(const std::string& line, int from, int to, const std::string& yearPalace) {
    orvan::binding::TimelineRange range;
    if (from != kNoYear) range.from = from;
    if (to != kNoYear) range.to = to;
    range.yearPalace = yearPalace;
    return Answer(TheEngine().Timeline(line, range, out));
}

}  // namespace

EMSCRIPTEN_BINDINGS(orvan) {
    emscripten::function("castChart", &CastChart);
    emscripten::function("birthMoment", &BirthMoment);
    emscripten::function("convertSolarDate", &ConvertSolarDate);
    emscripten::function("timeline", &Timeline);
}
