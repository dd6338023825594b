// The engine's entry points for the web page. Each takes and returns UTF-8 C strings; a
// returned string lives until the next call of the same function.
//
// A chart goes through the batch code itself, with its --layers, so the page's JSON is
// byte for byte what `orvan-cli batch --layers` writes for the same line, and any key the
// command learns reaches the page without a change here.

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "birth/birth_words.h"
#include "birth/places.h"
#include "calendar/solar_to_lunar.h"
#include "chart/vocabulary.h"
#include "cli/batch_lines.h"
#include "cli/birth_support.h"
#include "cli/chart_json.h"
#include "cli/chart_svg.h"
#include "cli/layers_view.h"
#include "reading/birth_texts.h"
#include "reading/spelling.h"
#include "reading/window_texts.h"

namespace {

// The calendar files are embedded at the root of the module's file system, where the
// commands look first; the zones under /zoneinfo.
constexpr const char* kEmbeddedCalendar = "/date.dat";

std::string lastJson;
std::string lastSvg;
std::string lastError;

}  // namespace

extern "C" {

// One batch line in; the object `batch --layers --viewing-year Y` writes for it, with its
// "\n", out. The picture of the chart with its layers, in Vietnamese letters as `chart
// --format svg --layers --unicode` draws it, is kept for orvan_svg; a bad or rejected line
// keeps none. An empty answer: the viewing year was refused, orvan_error says why.
EMSCRIPTEN_KEEPALIVE const char* orvan_cast(const char* line, const char* viewingYear) {
    std::istringstream in(line);
    std::ostringstream out;
    std::ostringstream err;
    lastSvg.clear();
    const std::array<std::string_view, 3> args{"--layers", "--viewing-year", viewingYear};
    orvan::cli::RunBatch(args, {in, out, err},
                         [](const orvan::ChartInput& input, const orvan::ChartSheet& sheet,
                            orvan::ChartResult result, const orvan::reading::Layers* layers) {
                             if (result != orvan::ChartResult::Accepted || layers == nullptr) return;
                             const orvan::cli::TextConverter convert = &orvan::reading::ToVietnamese;
                             const orvan::cli::ChartExtras extras = orvan::cli::LayerExtras(*layers, sheet, convert);
                             lastSvg = orvan::cli::RenderChartSvg(sheet, input, convert, &extras);
                         });
    lastJson = std::move(out).str();
    lastError = std::move(err).str();
    return lastJson.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orvan_svg() { return lastSvg.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* orvan_error() { return lastError.c_str(); }

// A text of the window (VIQR or English) in Vietnamese letters: its row of the window's
// table, else the chart's spelling.
EMSCRIPTEN_KEEPALIVE const char* orvan_viqr(const char* text) {
    static std::string shown;
    const std::string_view window = orvan::reading::WindowTextInVietnamese(text);
    shown = window != text ? std::string(window) : orvan::reading::ToVietnamese(text);
    return shown.c_str();
}

// A sentence of the birth moment (a step, a warning, a refusal) in Vietnamese; any other
// text as it is.
EMSCRIPTEN_KEEPALIVE const char* orvan_vi(const char* english) {
    static std::string shown;
    shown = orvan::reading::BirthTextInVietnamese(english);
    return shown.c_str();
}

// The place names that begin with the typed text, as a JSON array, for the completer.
EMSCRIPTEN_KEEPALIVE const char* orvan_places(const char* prefix) {
    static std::string out;
    out = "[";
    for (const orvan::PlaceName& name : orvan::CompletePlaces(prefix, 12)) {
        if (out.size() > 1) out += ',';
        orvan::cli::AppendJsonString(out, name.text);
    }
    out += ']';
    return out.c_str();
}

// The birth keys of a line (a JSON object) explained: {"error":reason} as batch would
// refuse them, or the clock, standard and solar times, the calendar, the hour item, the
// lunar fields, the steps and the warnings of the moment.
EMSCRIPTEN_KEEPALIVE const char* orvan_birth(const char* line) {
    static std::string out;
    static std::optional<orvan::BirthResolver> resolver;
    static std::string loadError;
    using orvan::cli::AppendJsonString;
    std::string error;
    orvan::BirthTexts texts;
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_object()) {
        for (const auto& [key, value] : object.items()) {
            if (const orvan::cli::BirthOptionRow* row = orvan::cli::FindBirthKey(key))
                texts.*row->field = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    if (!resolver && loadError.empty()) {
        if (auto calendars = orvan::cli::LoadBirthCalendars(std::nullopt, loadError))
            resolver.emplace(std::move(*calendars));
    }
    std::optional<orvan::BirthResult> result;
    if (!resolver) {
        error = loadError;
    } else if (const std::optional<orvan::BirthRequest> request = orvan::MakeBirthRequest(texts, error, true)) {
        result = resolver->Resolve(*request, error);
    }
    out = "{";
    if (!result) {
        out += "\"error\":";
        AppendJsonString(out, error);
        out += '}';
        return out.c_str();
    }
    const orvan::BirthResult& r = *result;
    const auto text = [](std::string_view key, std::string_view value, bool first = false) {
        out += first ? "\"" : ",\"";
        out += key;
        out += "\":";
        AppendJsonString(out, value);
    };
    const auto list = [](std::string_view key, const std::vector<std::string>& items) {
        out += ",\"";
        out += key;
        out += "\":[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            AppendJsonString(out, items[i]);
        }
        out += ']';
    };
    text("clock", orvan::LocalTimeText(r.clock), true);
    text("clockOffset", orvan::UtcOffsetText(r.clockOffsetMinutes));
    text("standard", orvan::LocalTimeText(r.standard));
    text("solar", orvan::LocalTimeText(r.solar));
    text("calendar", "UTC+" + std::to_string(r.calendarUtcOffset));
    text("hour", r.hour);
    text("lunarDay", r.lunarDay);
    text("lunarMonth", r.lunarMonth);
    text("yearStem", r.yearStem);
    text("yearBranch", r.yearBranch);
    list("steps", r.steps);
    list("warnings", r.warnings);
    out += '}';
    return out.c_str();
}

// "Now" for the birth form: what the clocks at the line's place (place, or coordinates and
// zone, or utcOffset) read at `utcSeconds`, the browser's Date.now() / 1000. The zone is
// the place's, never the browser's. {"date":"YYYY-MM-DD","time":"HH:MM"} or {"error":...}.
EMSCRIPTEN_KEEPALIVE const char* orvan_now(const char* line, double utcSeconds) {
    static std::string out;
    static orvan::ZoneClock clocks;
    orvan::BirthTexts texts;
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_object()) {
        for (const auto& [key, value] : object.items()) {
            if (const orvan::cli::BirthOptionRow* row = orvan::cli::FindBirthKey(key))
                texts.*row->field = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    const auto utc = static_cast<orvan::Seconds>(std::floor(utcSeconds));
    texts.now = utc;
    std::string error;
    std::optional<orvan::BirthRequest> request = orvan::MakeBirthRequest(texts, error, true);
    out = "{";
    if (request) {
        const orvan::Outcome<orvan::LocalTime> clock = orvan::ClockAtPlace(clocks, *request, utc);
        if (clock) {
            const std::string text = orvan::LocalTimeText(*clock);  // "YYYY-MM-DD HH:MM"
            out += "\"date\":";
            orvan::cli::AppendJsonString(out, text.substr(0, text.find(' ')));
            out += ",\"time\":";
            orvan::cli::AppendJsonString(out, text.substr(text.find(' ') + 1));
            out += '}';
            return out.c_str();
        }
        error = clock.refusal().reason;
    }
    out += "\"error\":";
    orvan::cli::AppendJsonString(out, error);
    out += '}';
    return out.c_str();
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
    list("hourBasis", std::array{orvan::Word(orvan::HourBasis::Standard), orvan::Word(orvan::HourBasis::Clock),
                                 orvan::Word(orvan::HourBasis::Solar)});
    list("lateTi", std::array{orvan::Word(orvan::LateTi::NextDay), orvan::Word(orvan::LateTi::SameDay)});
    list("calendar", std::array{orvan::Word(orvan::CalendarRule::Printed), orvan::Word(orvan::CalendarRule::Vn),
                                orvan::Word(orvan::CalendarRule::Cn)});
    list("leap", std::array{orvan::Word(orvan::LeapRule::Same), orvan::Word(orvan::LeapRule::Split)});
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
