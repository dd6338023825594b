// The chart and calendar tools. cast_chart is the casting core's answer for its keys, so
// the chart, its checks and its refusals are those of every other surface; convert_date is convert --batch's
// conversion, or the birth-moment core when a calendar rule or a place is asked for. The session keeps the
// calendar files it read and reads them again when they change.

#include <array>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "birth/birth_moment.h"
#include "birth/birth_words.h"
#include "calendar/lunar_calendar.h"
#include "calendar/solar_to_lunar.h"
#include "calendar/lunar_table_file.h"
#include "cast/chart_markdown.h"
#include "cast/layers_json.h"
#include "cli/layers_view.h"
#include "reading/spelling.h"
#include "cli/birth_support.h"
#include "cli/calendar_file.h"
#include "cli/commands.h"
#include "cli/data_files.h"
#include "mcp/mcp_tools.h"
#include "orvan/orvan.h"

namespace orvan::cli::mcp {

namespace {

struct SolarKey { std::string_view key; std::string_view field; int api::SolarDate::*member; int low, high; };
// The window's limits for the three solar fields; the keys are those of `convert --batch`.
// clang-format off
constexpr std::array<SolarKey, 3> kSolarKeys{{
    {"solarDay",   "day",   &api::SolarDate::day,   1,    31},
    {"solarMonth", "month", &api::SolarDate::month, 1,    12},
    {"solarYear",  "year",  &api::SolarDate::year,  0,  2985},
}};
// clang-format on
constexpr std::array<std::string_view, 5> kConvertKeys{"solarDay", "solarMonth", "solarYear", "calendar", "place"};

// The date of the arguments, or the reason there is none.
std::optional<api::SolarDate> ReadSolarDate(const Json& arguments, std::string& reason) {
    if (const auto unknown = UnknownKey(arguments, kConvertKeys)) return reason = *unknown, std::nullopt;
    api::SolarDate date;
    for (const SolarKey& k : kSolarKeys) {
        const auto it = arguments.find(k.key);
        if (it == arguments.end()) {
            reason = "\"" + std::string(k.key) + "\" is required";
            return std::nullopt;
        }
        if (!it->is_number_integer()) {
            reason = "value of \"" + std::string(k.key) + "\" is not an integer";
            return std::nullopt;
        }
        const long long value = !it->is_number_unsigned()               ? it->get<std::int64_t>()
                                : it->get<std::uint64_t>() <= INT_MAX ? it->get<std::int64_t>()
                                                                      : LLONG_MAX;
        if (value < k.low || value > k.high) {
            reason = std::string(k.field) + ' ' + it->dump() + " is outside " + std::to_string(k.low) + ".." +
                     std::to_string(k.high);
            return std::nullopt;
        }
        date.*k.member = static_cast<int>(value);
    }
    // The window runs a day past the month's end on into the next month; a caller that
    // asks for 30 February has made a mistake it should hear about.
    const YearLayout solar = SolarYearLayout(date.year, date.year < 1583);
    const int monthLength = solar.monthLengths[static_cast<std::size_t>(date.month - 1)];
    if (date.day > monthLength) {
        reason = "day " + std::to_string(date.day) + " is past the end of month " + std::to_string(date.month) +
                 " of " + std::to_string(date.year) + " (" + std::to_string(monthLength) + " days)";
        return std::nullopt;
    }
    return date;
}

struct CalendarAsked {
    CalendarRule rule = CalendarRule::Vn;
    std::string place;
};

std::optional<CalendarAsked> ReadCalendar(const Json& arguments, std::string& reason) {
    CalendarAsked asked;
    if (const auto place = arguments.find("place"); place != arguments.end()) {
        if (!place->is_string()) return reason = "value of \"place\" is not a string", std::nullopt;
        asked.place = place->get<std::string>();
        asked.rule = CalendarRule::Printed;
    }
    if (const auto calendar = arguments.find("calendar"); calendar != arguments.end()) {
        const std::optional<CalendarRule> rule =
            calendar->is_string() ? ParseCalendarRule(calendar->get<std::string>()) : std::nullopt;
        if (!rule) return reason = "value of \"calendar\" is not printed, vn or cn", std::nullopt;
        asked.rule = *rule;
    }
    if (asked.rule == CalendarRule::Printed && asked.place.empty()) {
        reason = "calendar \"printed\" needs a place: the almanacs of the North and the South differed";
        return std::nullopt;
    }
    return asked;
}

Json LunarJson(const std::string& day, const std::string& month, const std::string& stem, const std::string& branch,
               bool leap, int utcOffset, CalendarRule rule, std::string_view reason) {
    Json j = Json::object();
    j["lunarDay"] = day;
    j["lunarMonth"] = month;
    j["yearStem"] = stem;
    j["yearBranch"] = branch;
    j["leapMonth"] = leap;
    j["calendar"] = utcOffset == 8 ? "UTC+8" : "UTC+7";
    j["calendarRule"] = Word(rule);
    j["calendarReason"] = reason;
    return j;
}

// A fixed meridian needs no place: the calendar file of that meridian, as convert --batch
// reads it (kept by the session, read again when it changes).
ToolResult ConvertFixed(const api::SolarDate& date, CalendarRule rule, ToolSession& session) {
    const ToolContext& context = session.Context();
    const std::filesystem::path file = rule == CalendarRule::Vn ? context.dataFile
                                       : context.dataDir        ? *context.dataDir / kUtc8CalendarFileName
                                                                : FindDataFile(kUtc8CalendarFileName);
    ChartInput lunar;
    lunar.solarDay = date.day;
    lunar.solarMonth = date.month;
    lunar.solarYear = date.year;
    const ConversionOutcome outcome = session.Calendar(file).Convert(lunar, nullptr);
    if (!outcome.tableLoaded) return ToolResult::Failure(std::string(kCalendarNotLoaded));
    if (outcome.result != kOk) return ToolResult::Failure(std::string(kOutsideTable));
    const std::string reason = "chosen (" + std::string(Word(rule)) + ")";
    return {LunarJson(lunar.lunarDay, lunar.lunarMonth, lunar.yearStem, lunar.yearBranch, outcome.leapMonth,
                      rule == CalendarRule::Cn ? 8 : 7, rule, reason),
            {}};
}

// With a place the birth-moment core decides, for that civil day: noon by the clock, so no
// hour rule moves the day.
ToolResult ConvertAtPlace(const api::SolarDate& date, const CalendarAsked& asked, ToolSession& session) {
    std::string error;
    BirthResolver* resolver = session.Resolver(error);
    if (resolver == nullptr) return ToolResult::Failure(error);
    BirthRequest request;
    request.year = date.year, request.month = date.month, request.day = date.day;
    request.hour = 12;
    request.place = asked.place;
    request.hourBasis = HourBasis::Clock;
    request.lateTi = LateTi::SameDay;
    request.calendar = asked.rule;
    const std::optional<BirthResult> r = resolver->Resolve(request, error);
    if (!r) return ToolResult::Failure(error);
    // The step reads "calendar <why>: UTC+<n>".
    std::string why;
    for (const std::string& step : r->steps) {
        if (!step.starts_with("calendar ")) continue;
        why = step.substr(9, step.rfind(": UTC+") - 9);
    }
    return {LunarJson(r->lunarDay, r->lunarMonth, r->yearStem, r->yearBranch, r->leapMonth, r->calendarUtcOffset,
                      asked.rule, why),
            {}};
}

}  // namespace

namespace {

// The request of the arguments' keys (those outside `ownKeys`) on top of `request`.
std::optional<Refusal> ReadArguments(const Json& arguments, std::span<const std::string_view> ownKeys,
                                     cast::Request& request) {
    for (const auto& [key, value] : arguments.items()) {
        bool own = false;
        for (const std::string_view k : ownKeys) own = own || k == key;
        if (own) continue;
        std::string dumped;
        const std::string& text = value.is_string() ? value.get_ref<const std::string&>() : (dumped = value.dump());
        const cast::ValueKind kind = value.is_string()    ? cast::ValueKind::String
                                     : value.is_number()  ? cast::ValueKind::Number
                                     : value.is_boolean() ? cast::ValueKind::Boolean
                                                          : cast::ValueKind::Other;
        const bool flag = value.is_boolean() && value.get<bool>();
        if (std::optional<Refusal> refusal = cast::SetKey(request, key, {kind, text, flag}, true)) return refusal;
    }
    return std::nullopt;
}

}  // namespace

Outcome<cast::Cast> CastArguments(const Json& arguments, std::span<const std::string_view> ownKeys,
                                  ToolSession& session, cast::Request request) {
    if (std::optional<Refusal> refusal = ReadArguments(arguments, ownKeys, request)) return *refusal;
    if (request.sawBirth) session.Caster().Refresh();
    return session.Caster().Run(request);
}

std::optional<Refusal> CastArgumentsInto(const Json& arguments, std::span<const std::string_view> ownKeys,
                                         ToolSession& session, cast::Cast& out, cast::Request request) {
    if (std::optional<Refusal> refusal = ReadArguments(arguments, ownKeys, request)) return refusal;
    if (request.sawBirth) session.Caster().Refresh();
    return session.Caster().RunInto(request, out);
}

ToolResult Rejected(const cast::Cast& cast) {
    if (!cast.rejection) return ToolResult::Failure(std::string(kRejectedMessage));
    ToolResult result = ToolResult::Refused(*cast.rejection);
    result.text = std::string(kRejectedMessage) + ": " + result.text;
    return result;
}

// The structured result is the batch object; the text is the reading sheet in Vietnamese
// letters, which reads the layers even when the object has none.
ToolResult CastChart(const Json& arguments, ToolSession& session) {
    cast::Request request;
    request.extra.viewingYear = CurrentYear();  // what the schema promises when none is given
    cast::Cast& cast = session.KeptCast();
    if (std::optional<Refusal> refusal = CastArgumentsInto(arguments, {}, session, cast, std::move(request)))
        return ToolResult::Refused(*refusal);
    if (cast.result != ChartResult::Accepted) return Rejected(cast);
    ToolResult result;
    // The result object written in one buffer, the sheet escaped in place, unless a text of
    // the chart is not UTF-8; its text first, as the object is written.
    const bool otherSchool = cast.school.named || cast.compare;
    if (!otherSchool) {
        std::string& out = result.written;
        out = kResultHead;
        out += '"';
        if (cast::AppendChartMarkdownInJson(out, cast, &reading::ToVietnamese)) {
            out += '"';
            out += kResultMiddle;
            cast::AppendCastJson(out, cast);
            out += '}';
            return result;
        }
        out.clear();
    }
    cast::AppendCastJson(result.structuredText, cast);
    // A chart of another school says so first, so two schools' charts are never taken for one.
    if (otherSchool) {
        result.text = "School " + cast.school.Label();
        if (cast.compare)
            result.text += "; " + std::to_string(cast.changes.size()) + " changes against " + cast.compare->Label();
        result.text += ".\n\n";
    }
    cast::AppendChartMarkdown(result.text, cast, &reading::ToVietnamese);
    return result;
}

ToolResult ConvertDate(const Json& arguments, ToolSession& session) {
    std::string reason;
    const std::optional<api::SolarDate> date = ReadSolarDate(arguments, reason);
    if (!date) return ToolResult::Failure(reason);
    const std::optional<CalendarAsked> asked = ReadCalendar(arguments, reason);
    if (!asked) return ToolResult::Failure(reason);
    ToolResult result = asked->place.empty() ? ConvertFixed(*date, asked->rule, session)
                                             : ConvertAtPlace(*date, *asked, session);
    if (result.isError) return result;
    const Json& j = result.structured;
    result.text = "Lunar day " + j["lunarDay"].get<std::string>() + ", month " + j["lunarMonth"].get<std::string>() +
                  (j["leapMonth"].get<bool>() ? " (leap month)" : "") + ", year " + j["yearStem"].get<std::string>() +
                  ' ' + j["yearBranch"].get<std::string>() + " (calendar " + j["calendar"].get<std::string>() + ", " +
                  j["calendarReason"].get<std::string>() + ").";
    return result;
}

}  // namespace orvan::cli::mcp
