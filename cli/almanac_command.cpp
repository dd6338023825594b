// orvan-cli almanac: the almanac of a solar day, of every day of a month (a grid in the
// terminal), or of each JSON Lines date with --batch. The almanac library answers; this
// only reads the options and the lines and writes what comes back.

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "almanac/almanac_json.h"
#include "almanac/almanac_query.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "cli/data_files.h"
#include "cli/flat_json.h"
#include "cli/json_lines.h"
#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"
#include "cli/options.h"

namespace orvan::cli {
namespace {

using almanac::AlmanacQuery;
using almanac::DayAlmanac;

constexpr std::string_view kCommand = "orvan-cli almanac";

// Option and key, in the order of the help text.
struct KeyOption { std::string_view option, key; };
constexpr std::array<KeyOption, 6> kKeyOptions{{
    {"date", "date"}, {"officer-month", "officerMonth"}, {"spirit-month", "spiritMonth"},
    {"calendar", "calendar"}, {"wealth", "wealth"}, {"place", "place"},
}};

constexpr std::array<OptionDef, 10> kOptions{{
    {"date", "YYYY-MM-DD", "the solar day (Julian before 1583, Gregorian after)"},
    {"month", "YYYY-MM", "every day of a solar month; text is a grid"},
    {"format", "F", "text (default) or json"},
    {"batch", "", "JSON Lines of {\"date\":...} on stdin, one almanac object per line"},
    {"officer-month", "M", "the month of the day's officer: solar (default, from each tiet) or lunar"},
    {"spirit-month", "M", "the month of the day's spirit: lunar (default) or solar"},
    {"calendar", "C", "printed (default: what Vietnamese almanacs printed then), vn (UTC+7) or cn (UTC+8)"},
    {"place", "NAME", "a place as birth takes it, for the printed calendar of its region"},
    {"wealth", "T", "the Tai than table: vn (default; unsettled for Ky and Quy days) or cn"},
    {"data-dir", "DIR", "where date.dat, date-utc8.dat and terms.dat are"},
}};

constexpr std::string_view kAbout =
    "Usage: orvan-cli almanac --date YYYY-MM-DD [OPTIONS]\n"
    "       orvan-cli almanac --month YYYY-MM [OPTIONS]\n"
    "       orvan-cli almanac --batch [OPTIONS] < dates.jsonl\n"
    "       orvan-cli almanac --ics --from YEAR [--to YEAR] [--db FILE] > lunar.ics\n"
    "       (the holidays and a book's anniversaries as iCal: see almanac --ics --help)\n"
    "\n"
    "The almanac of a solar day as Vietnamese lunar calendars print it: the lunar date (a\n"
    "leap month marked) on the calendar used, the four pillars (the month by lunar month, the\n"
    "hour that of Ti), the solar term in force and whether it begins that day, the officer\n"
    "(truc), the day's spirit (hoang dao or hac dao), the mansion, the six good hours with\n"
    "their spirits and clock times, the ages the day clashes with in the two lists almanacs\n"
    "print (A: two ages; B: every age of the clash branch and the clashing stem whose nap am\n"
    "overcomes or is overcome), the bad days by lunar date (Tam Nuong, Nguyet Ky, Duong Cong,\n"
    "Sat Chu, Sat Chu am, Tho Tu, where the sources agree) and the directions of Hy than, Tai\n"
    "than and Hac than. A class the sources dispute is printed as \"disputed\".\n"
    "\n"
    "A solar month begins on the civil day its tiet term begins on the calendar's meridian.\n"
    "json writes one object per day (one line each for --month), with the keys of\n"
    "schemas/almanac.schema.json.\n"
    "\n"
    "--batch reads one object per line with the key \"date\" and the optional \"officerMonth\",\n"
    "\"spiritMonth\", \"calendar\", \"wealth\", \"place\" (the options give the defaults for every\n"
    "line). A bad line gets {\"error\":\"line N: <reason>\"}, the others still run, and the exit\n"
    "status is 2. A bad option or date: one line on stderr, exit 2.\n"
    "\n";

std::optional<almanac::AlmanacTables> LoadTables(const ParsedArgs& parsed, std::string& error) {
    std::optional<std::filesystem::path> dir;
    if (const auto d = parsed.Get("data-dir")) dir = std::filesystem::path(*d);
    auto path = [&dir](std::string_view name) { return dir ? *dir / name : FindDataFile(name); };
    return almanac::ReadAlmanacTables(path(kCalendarFileName), path(kUtc8CalendarFileName),
                                      path(kSolarTermFileName), error);
}

// A flat line of strings read in place; any other line goes to the full parser.
std::optional<std::string> ReadLine(std::string_view line, AlmanacQuery& query) {
    FlatMember members[kFlatMembers];
    std::size_t count = 0;
    if (ReadFlatObject(line, members, count)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!members[i].isString) return "value of \"" + std::string(members[i].key) + "\" is not a string";
            if (auto refused = almanac::SetAlmanacKey(query, members[i].key, members[i].value)) return refused->reason;
        }
        return std::nullopt;
    }
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return "invalid JSON";
    if (!j.is_object()) return "not a JSON object";
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string()) return "value of " + nlohmann::json(key).dump() + " is not a string";
        if (auto refused = almanac::SetAlmanacKey(query, key, value.get_ref<const std::string&>())) return refused->reason;
    }
    return std::nullopt;
}

int RunBatchAlmanac(const almanac::AlmanacTables& tables, const AlmanacQuery& defaults, Streams io) {
    std::string out;
    bool anyBad = false;
    JsonLinesRun run(io, kCommand);
    while (run.Next()) {
        out.clear();
        std::string reason = run.Problem();
        AlmanacQuery query = defaults;
        if (reason.empty()) {
            if (std::optional<std::string> refused = ReadLine(run.Text(), query)) reason = std::move(*refused);
        }
        if (reason.empty()) {
            const Outcome<DayAlmanac> day = almanac::Answer(tables, query);
            if (day) almanac::AppendAlmanacJson(out, *day);
            else reason = day.refusal().reason;
        }
        if (!reason.empty()) {
            anyBad = true;
            AppendErrorJson(out, run.Number(), reason);
        }
        if (!run.Answer(out)) break;
    }
    return run.Finish(anyBad ? 2 : 0);
}

int RunMonth(const almanac::AlmanacTables& tables, AlmanacQuery query, std::string_view text, bool json, Streams io) {
    int year = 0, month = 0, day = 0;
    if (!almanac::ParseIsoDate(std::string(text) + "-01", year, month, day) || month < 1 || month > 12)
        return UsageError(kCommand, "--month '" + std::string(text) + "': expected a month YYYY-MM", io);
    std::vector<DayAlmanac> days;
    for (int d = 1; d <= 31; ++d) {
        if (CheckSolarDate(d, month, year)) break;
        Outcome<DayAlmanac> a = almanac::AlmanacOfDate(tables, year, month, d, query.options);
        if (!a) {
            io.err << kCommand << ": --month " << text << ": " << a.refusal().reason << '\n';
            return 2;
        }
        days.push_back(std::move(a).value());
    }
    if (!json) {
        io.out << almanac::MonthGridText(days);
        return 0;
    }
    std::string out;
    for (const DayAlmanac& d : days) almanac::AppendAlmanacJson(out, d), out += '\n';
    io.out << out;
    return 0;
}

}  // namespace

int RunAlmanac(std::span<const std::string_view> args, Streams io) {
    // The iCal feed has options of its own; it takes the whole line.
    if (std::find(args.begin(), args.end(), std::string_view("--ics")) != args.end()) return RunAlmanacIcs(args, io);
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    const std::string_view format = parsed.Get("format").value_or("text");
    if (format != "text" && format != "json") return UsageError(kCommand, "unknown format '" + std::string(format) + "' (text or json)", io);
    AlmanacQuery query;
    for (const KeyOption& k : kKeyOptions) {
        if (const auto value = parsed.Get(k.option)) {
            if (auto refused = almanac::SetAlmanacKey(query, k.key, *value, true)) return UsageError(kCommand, refused->reason, io);
        }
    }
    const int modes = parsed.Has("date") + parsed.Has("month") + parsed.Has("batch");
    if (modes != 1) return UsageError(kCommand, "give one of --date, --month or --batch", io);
    if (parsed.Has("batch") && parsed.Has("format"))
        return UsageError(kCommand, "--batch always writes json; --format is not allowed", io);

    std::string error;
    const std::optional<almanac::AlmanacTables> tables = LoadTables(parsed, error);
    if (!tables) {
        io.err << kCommand << ": " << error << '\n';
        return 2;
    }
    if (parsed.Has("batch")) return RunBatchAlmanac(*tables, query, io);
    if (const auto month = parsed.Get("month")) return RunMonth(*tables, query, *month, format == "json", io);
    const Outcome<DayAlmanac> day = almanac::Answer(*tables, query);
    if (!day) {
        io.err << kCommand << ": --date " << *parsed.Get("date") << ": " << day.refusal().reason << '\n';
        return 2;
    }
    if (format == "json") {
        io.out << almanac::AlmanacJson(*day) << '\n';
    } else {
        io.out << almanac::AlmanacText(*day);
    }
    return 0;
}

}  // namespace orvan::cli
