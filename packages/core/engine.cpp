// The bindings' engine: the command line's readers and writers behind four calls, so a
// package answers each input byte for byte as the command does.

#include "packages/core/engine.h"

#include <chrono>
#include <utility>

#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"
#include "cast/birth_json.h"
#include "cast/chart_json.h"
#include "cast/layers_json.h"
#include "cast/timeline_json.h"
#include "cli/calendar_file.h"
#include "cli/json_lines.h"

namespace orvan::binding {

namespace {

int CurrentYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

Refusal Reason(std::string reason) { return Refusal{"", "", "", std::move(reason)}; }

// What the command line refuses before a line reaches the parser: a line past its limit, and
// a NUL, which no JSON text holds unescaped and which would end the text for a C reader.
std::optional<Refusal> LineProblem(std::string_view line) {
    if (line.size() > cli::kMaxLineBytes)
        return Reason("line longer than " + std::to_string(cli::kMaxLineBytes) + " bytes");
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
        return Reason("NUL byte at column " + std::to_string(nul + 1));
    return std::nullopt;
}

}  // namespace

Engine::Engine(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), caster_(dataDir_) {}

std::optional<Refusal> Engine::Read(std::string_view line) {
    if (std::optional<Refusal> refusal = LineProblem(line)) return refusal;
    // Read on every call: a program that loads the engine may run past a new year.
    const int currentYear = CurrentYear();
    request_ = cast::Request{};
    request_.extra.viewingYear = currentYear;
    // A line without the casting options reads by the command's quick path; any other, and
    // any refusal, by the full reader with the options.
    if (!cast::ReadLine(line, request_, false)) return std::nullopt;
    request_ = cast::Request{};
    request_.extra.viewingYear = currentYear;
    return cast::ReadLine(line, request_, true);
}

std::optional<Refusal> Engine::CastOnly(std::string_view line) {
    if (std::optional<Refusal> refusal = Read(line)) return refusal;
    return caster_.RunInto(request_, chart_);
}

std::optional<Refusal> Engine::CastChart(std::string_view line, std::string& out, bool timeline) {
    out.clear();
    if (std::optional<Refusal> refusal = Read(line)) return refusal;
    if (timeline && !request_.layers)
        return Refusal{"timeline", "true", "", "the timeline needs the layers: \"layers\": true"};
    if (std::optional<Refusal> refusal = caster_.RunInto(request_, chart_)) return refusal;
    cast::AppendCastJson(out, chart_);
    if (timeline) cast::AppendTimelineMember(out, chart_, timeline_);  // as batch --timeline
    return std::nullopt;
}

std::optional<Refusal> Engine::BirthMoment(std::string_view line, std::string& out) {
    out.clear();
    if (std::optional<Refusal> refusal = LineProblem(line)) return refusal;
    BirthTexts texts;
    if (std::optional<std::string> refused = cast::ReadBirthLine(line, texts)) return Reason(std::move(*refused));
    std::string error;
    BirthResolver* resolver = caster_.Resolver(error);
    if (resolver == nullptr) return Reason(std::move(error));
    std::optional<BirthRequest> request = MakeBirthRequest(texts, error, true);
    if (!request) return Reason(std::move(error));
    request->explain = false;  // as the command's --batch: no steps
    const std::optional<BirthResult> result = resolver->Resolve(*request, error);
    if (!result) return Reason(std::move(error));
    cast::AppendBirthJson(out, *result, request->hourBasis);
    return std::nullopt;
}

std::optional<Refusal> Engine::ConvertSolarDate(int day, int month, int year, std::string_view calendar,
                                                std::string& out) {
    out.clear();
    if (calendar != "" && calendar != "vn" && calendar != "cn")
        return Refusal{"calendar", std::string(calendar), "vn or cn", "calendar \"" + std::string(calendar) + "\" is not vn or cn"};
    if (std::optional<Refusal> refusal = CheckSolarDate(day, month, year)) return refusal;
    ChartInput input;
    input.solarDay = day;
    input.solarMonth = month;
    input.solarYear = year;
    const std::filesystem::path file = dataDir_ / (calendar == "cn" ? kUtc8CalendarFileName : kCalendarFileName);
    const ConversionOutcome c = ConvertSolarToLunarDetailed(input, [](std::string_view) {}, file);
    if (c.refusal) return *c.refusal;
    if (!c.tableLoaded) return Reason(c.loadError.empty() ? std::string(kCalendarNotLoaded) : c.loadError);
    if (c.result != kOk) return Refusal{"year", std::to_string(year), "", std::string(cli::kOutsideTable)};
    out += R"({"lunarDay":)";
    cast::AppendJsonString(out, input.lunarDay);
    out += R"(,"lunarMonth":)";
    cast::AppendJsonString(out, input.lunarMonth);
    out += R"(,"yearStem":)";
    cast::AppendJsonString(out, input.yearStem);
    out += R"(,"yearBranch":)";
    cast::AppendJsonString(out, input.yearBranch);
    out += c.leapMonth ? R"(,"leapMonth":true})" : R"(,"leapMonth":false})";
    return std::nullopt;
}

std::optional<Refusal> Engine::Timeline(std::string_view line, const TimelineRange& range, std::string& out) {
    out.clear();
    reading::YearPalace yearPalace = reading::YearPalace::SmallLimit;
    if (!range.yearPalace.empty()) {
        const std::optional<reading::YearPalace> named = reading::YearPalaceNamed(range.yearPalace);
        if (!named)
            return Refusal{"yearPalace", range.yearPalace, "small-limit or year-branch",
                           "unknown year palace '" + range.yearPalace + "' (small-limit or year-branch)"};
        yearPalace = *named;
    }
    for (const auto& [name, year] : {std::pair{"from", range.from}, std::pair{"to", range.to}})
        if (year && (*year < 1 || *year > 9999))
            return Refusal{name, std::to_string(*year), "a year from 1 to 9999",
                           std::string(name) + " " + std::to_string(*year) + " is not a year from 1 to 9999"};
    if (std::optional<Refusal> refusal = Read(line)) return refusal;
    request_.layers = true;
    if (std::optional<Refusal> refusal = caster_.RunInto(request_, chart_)) return refusal;
    if (chart_.result == ChartResult::Rejected) {
        Refusal refusal = chart_.rejection.value_or(Reason(""));
        refusal.reason = std::string(kRejectedMessage) + (refusal.reason.empty() ? "" : ": " + refusal.reason);
        return refusal;
    }
    if (!chart_.extra.birthYear)
        return Refusal{"birthYear", "", "a year from 1 to 9999",
                       "the timeline needs the birth year: \"birthYear\", or a birth moment"};
    reading::ReadTimeline(ReadInputFacts(chart_.input), chart_.sheet, *chart_.extra.birthYear, yearPalace, timeline_,
                          range.from, range.to, chart_.extra.school);
    cast::AppendTimelineJson(out, timeline_);
    return std::nullopt;
}

}  // namespace orvan::binding
