// The chart and calendar tools. cast_chart is one `orvan-cli batch` line, so the chart
// and the messages are the command line's own; convert_date is the stable conversion.

#include <array>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/lunar_calendar.h"
#include "calendar/solar_to_lunar.h"
#include "cli/calendar_file.h"
#include "cli/commands.h"
#include "cli/mcp_tools.h"
#include "orvan/orvan.h"

namespace orvan::cli::mcp {

namespace {

// The batch writer's error line is {"error":"line 1: <reason>"}; the reason is the message.
std::string BatchReason(const std::string& error) {
    constexpr std::string_view kPrefix = "line 1: ";
    return error.starts_with(kPrefix) ? error.substr(kPrefix.size()) : error;
}

std::string ChartSummary(const Json& chart) {
    std::string text = chart.value("yinYangLabel", "") + ", " + chart.value("destinyElement", "") + ", " +
                       chart.value("bureau", "");
    const int life = chart.value("lifePalacePos", 0);
    if (life >= 1 && life <= kPalaceCount) {
        text += "; life palace in ";
        text += Name(BranchAt(life));
    }
    return text + ". Every palace's lines are in the structured result.";
}

struct SolarKey { std::string_view key; std::string_view field; int api::SolarDate::*member; int low, high; };
// The window's limits for the three solar fields; the keys are those of `convert --batch`.
// clang-format off
constexpr std::array<SolarKey, 3> kSolarKeys{{
    {"solarDay",   "day",   &api::SolarDate::day,   1,    31},
    {"solarMonth", "month", &api::SolarDate::month, 1,    12},
    {"solarYear",  "year",  &api::SolarDate::year,  0,  2985},
}};
// clang-format on

// The date of the arguments, or the reason there is none.
std::optional<api::SolarDate> ReadSolarDate(const Json& arguments, std::string& reason) {
    for (const auto& [key, value] : arguments.items()) {
        bool known = false;
        for (const SolarKey& k : kSolarKeys) known = known || k.key == key;
        if (!known) {
            reason = "unknown key " + Json(key).dump();
            return std::nullopt;
        }
    }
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

}  // namespace

ToolResult CastChart(const Json& arguments, const ToolContext&) {
    std::istringstream in(arguments.is_null() ? std::string("{}") : arguments.dump());
    std::ostringstream out;
    std::ostringstream err;
    const std::array<std::string_view, 0> noOptions{};
    RunBatch(noOptions, Streams{in, out, err});
    Json chart = Json::parse(out.str(), nullptr, false);
    if (!chart.is_object()) return ToolResult::Failure("no chart was written");
    if (const auto error = chart.find("error"); error != chart.end() && error->is_string())
        return ToolResult::Failure(BatchReason(error->get<std::string>()));
    if (chart.value("result", "") != "Accepted") return ToolResult::Failure(chart.value("message", ""));
    std::string text = ChartSummary(chart);
    return {std::move(chart), std::move(text)};
}

ToolResult ConvertDate(const Json& arguments, const ToolContext& context) {
    std::string reason;
    const std::optional<api::SolarDate> date = ReadSolarDate(arguments.is_null() ? Json::object() : arguments, reason);
    if (!date) return ToolResult::Failure(reason);
    const api::LunarDate lunar = api::ConvertSolarDate(*date, context.dataFile);
    if (!lunar.tableLoaded) return ToolResult::Failure(std::string(kCalendarNotLoaded));
    if (!lunar.found) return ToolResult::Failure(std::string(kOutsideTable));

    Json j = Json::object();
    j["lunarDay"] = lunar.lunarDay;
    j["lunarMonth"] = lunar.lunarMonth;
    j["yearStem"] = lunar.yearStem;
    j["yearBranch"] = lunar.yearBranch;
    j["leapMonth"] = lunar.leapMonth;
    j["calendar"] = api::kCalendarName;
    std::string text = "Lunar day " + lunar.lunarDay + ", month " + lunar.lunarMonth +
                       (lunar.leapMonth ? " (leap month)" : "") + ", year " + lunar.yearStem + ' ' +
                       lunar.yearBranch + " (calendar " + std::string(api::kCalendarName) + ").";
    return {std::move(j), std::move(text)};
}

}  // namespace orvan::cli::mcp
