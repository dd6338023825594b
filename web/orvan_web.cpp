// The engine's entry points for the web page. Each takes and returns UTF-8 C strings; a
// returned string lives until the next call of the same function.
//
// A chart goes through the batch code itself, so the page's JSON is byte for byte what
// `orvan-cli batch` writes for the same line, and any key the command learns reaches
// the page without a change here.

#include <emscripten/emscripten.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/solar_to_lunar.h"
#include "chart/viqr_unicode.h"
#include "chart/vocabulary.h"
#include "cli/batch_lines.h"
#include "cli/chart_json.h"
#include "cli/chart_svg.h"

namespace {

// The calendar file is embedded at this path of the module's file system.
constexpr const char* kEmbeddedCalendar = "/date.dat";

std::string lastJson;
std::string lastSvg;

}  // namespace

extern "C" {

// One batch line in; the object batch writes for it, with its "\n", out. The picture of
// the chart (Vietnamese letters) is kept for orvan_svg; a bad or rejected line keeps none.
EMSCRIPTEN_KEEPALIVE const char* orvan_cast(const char* line) {
    std::istringstream in(line);
    std::ostringstream out;
    std::ostringstream err;  // batch writes no line-level reports here
    lastSvg.clear();
    orvan::cli::RunBatch({}, {in, out, err},
                         [](const orvan::ChartInput& input, const orvan::ChartSheet& sheet,
                            orvan::ChartResult result) {
                             if (result == orvan::ChartResult::Accepted)
                                 lastSvg = orvan::cli::RenderChartSvg(sheet, input, true);
                         });
    lastJson = std::move(out).str();
    return lastJson.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orvan_svg() { return lastSvg.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* orvan_viqr(const char* text) {
    static std::string shown;
    shown = orvan::ViqrToUnicode(text);
    return shown.c_str();
}

// The items of the window's drop-down lists, as a JSON object of arrays keyed like a
// batch line.
EMSCRIPTEN_KEEPALIVE const char* orvan_lists() {
    static std::string out;
    if (!out.empty()) return out.c_str();
    using orvan::cli::AppendJsonString;
    const auto list = [](std::string_view key, auto&& items) {
        out += out.empty() ? "{" : ",";
        AppendJsonString(out, key);
        out += ":[";
        bool first = true;
        for (const auto& item : items) {
            if (!first) out += ',';
            first = false;
            AppendJsonString(out, item);
        }
        out += ']';
    };
    const auto numbers = [](int last) {
        std::vector<std::string> items;
        for (int i = 1; i <= last; ++i) items.push_back(std::to_string(i));
        return items;
    };
    list("sex", std::array<std::string_view, 2>{"Nam", "Nu"});
    list("lunarDay", numbers(30));
    list("lunarMonth", numbers(12));
    list("yearStem", orvan::kStemNames);
    list("yearBranch", orvan::kBranchNames);
    list("hour", orvan::kHourItems);
    out += '}';
    return out.c_str();
}

// The window's "DL --> AL" on the page's members: the solar date and the four lunar texts
// in, the four texts as the conversion leaves them out, as a JSON object with "message"
// set when the calendar could not be used.
EMSCRIPTEN_KEEPALIVE const char* orvan_convert(int solarDay, int solarMonth, int solarYear,
                                               const char* lunarDay, const char* lunarMonth,
                                               const char* yearStem, const char* yearBranch) {
    static std::string out;
    orvan::ChartInput input;
    input.solarDay = solarDay;
    input.solarMonth = solarMonth;
    input.solarYear = solarYear;
    input.lunarDay = lunarDay;
    input.lunarMonth = lunarMonth;
    input.yearStem = yearStem;
    input.yearBranch = yearBranch;
    std::string message;
    orvan::ConvertSolarToLunar(
        input, [&message](std::string_view m) { message = m; }, kEmbeddedCalendar);
    using orvan::cli::AppendJsonString;
    out = "{\"lunarDay\":";
    AppendJsonString(out, input.lunarDay);
    out += ",\"lunarMonth\":";
    AppendJsonString(out, input.lunarMonth);
    out += ",\"yearStem\":";
    AppendJsonString(out, input.yearStem);
    out += ",\"yearBranch\":";
    AppendJsonString(out, input.yearBranch);
    out += ",\"message\":";
    AppendJsonString(out, message);
    out += '}';
    return out.c_str();
}

}  // extern "C"
