// orvan-cli convert: a solar date to the lunar day, month, year stem and branch, one date
// from the options or JSON Lines with --batch. The conversion is the window's own.

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "calendar/solar_to_lunar.h"
#include "chart/vocabulary.h"
#include "cli/calendar_file.h"
#include "cli/commands.h"
#include "cli/flat_json.h"
#include "cli/json_lines.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli convert";

// clang-format off
constexpr std::array<OptionDef, 6> kOptions{{
    {"day",    "D",    "solar day (default 1)"},
    {"month",  "M",    "solar month (default 1)"},
    {"year",   "Y",    "solar year, astronomical numbering: 0 is 1 BC (default 0)"},
    {"data",   "FILE", "calendar file (default: date.dat here, else beside orvan-cli, else its share/orvan)"},
    {"format", "F",    "text (default) or json"},
    {"batch",  "",     "JSON Lines of solar dates on stdin, one result per line"},
}};
// clang-format on

constexpr std::string_view kAbout =
    "Usage: orvan-cli convert [--day D] [--month M] [--year Y] [--data FILE] [--format F]\n"
    "       orvan-cli convert --batch [--data FILE] < dates.jsonl\n"
    "\n"
    "Converts a solar date (Julian calendar before 1583, Gregorian from 1583) into the lunar\n"
    "day, month, year stem and branch a chart is cast with, as the chart window does. A date\n"
    "that does not exist (30 February, 31 June, month 13, day 0) is refused with the field\n"
    "and the days its month has, exit status 2; a year outside 0..2985 gets a warning and is\n"
    "converted anyway. text also says when the month is a leap month; json prints\n"
    "{\"lunarDay\",\"lunarMonth\",\"yearStem\",\"yearBranch\",\"leapMonth\"}.\n"
    "When the calendar file cannot be read, \"Calendar data not loaded\" goes to stderr with the\n"
    "file and the reason on the next line; then, and for a date outside the file's years, the\n"
    "lunar day is -1 and the exit status 1. Only a regular file is read as the calendar file.\n"
    "\n"
    "--batch reads one object per line, {\"solarDay\":D,\"solarMonth\":M,\"solarYear\":Y} (a\n"
    "missing key takes its default), and writes one json object per line, with\n"
    "\"message\":\"Calendar data not loaded\" added when the file could not be read. A bad line\n"
    "gets {\"error\":\"line N: <reason>\"} (a date that does not exist names its key), the\n"
    "others still run, and the exit status is 2.\n"
    "Blank lines are skipped. The calendar file is read once and again whenever it has been\n"
    "replaced or changed: a line sent after that is converted with the new file.\n"
    "\n";

using Json = nlohmann::ordered_json;

struct SolarDate {
    int day = 1;
    int month = 1;
    int year = 0;
};

// The window's limits for the three solar fields.
struct FieldLimit { std::string_view name; int SolarDate::*field; int low, high; };
// clang-format off
constexpr std::array<FieldLimit, 3> kFields{{
    {"day",   &SolarDate::day,   1,    31},
    {"month", &SolarDate::month, 1,    12},
    {"year",  &SolarDate::year,  0,  2985},
}};
// clang-format on

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool WithinLimits(const SolarDate& date) {
    for (const FieldLimit& f : kFields)
        if (date.*f.field < f.low || date.*f.field > f.high) return false;
    return true;
}

void WarnOutsideLimits(const SolarDate& date, std::ostream& err, std::string_view where) {
    for (const FieldLimit& f : kFields) {
        const int value = date.*f.field;
        if (value >= f.low && value <= f.high) continue;
        err << kCommand << ": " << where << "warning: " << f.name << ' ' << value << " is outside "
            << f.low << ".." << f.high << "; converted anyway\n";
    }
}

struct Converted {
    ChartInput input;
    ConversionOutcome outcome;
};

Converted Convert(const SolarDate& date, const std::filesystem::path& dataFile, const ReportFn& report,
                  CalendarFileCache* cache = nullptr) {
    Converted c;
    c.input.solarDay = date.day;
    c.input.solarMonth = date.month;
    c.input.solarYear = date.year;
    c.outcome = cache != nullptr ? cache->ConvertAsRefreshed(c.input, report)
                                 : ConvertSolarToLunarDetailed(c.input, report, dataFile);
    return c;
}

Json ResultJson(const Converted& c) {
    Json j = Json::object();
    j["lunarDay"] = c.input.lunarDay;
    j["lunarMonth"] = c.input.lunarMonth;
    j["yearStem"] = c.input.yearStem;
    j["yearBranch"] = c.input.yearBranch;
    j["leapMonth"] = c.outcome.leapMonth;
    return j;
}

// ResultJson's line, written straight: every text is digits or a name of the engine's.
// The fixed texts are views, so no length is counted at run time.
void AppendResultJson(std::string& out, const Converted& c, bool notLoaded) {
    using namespace std::string_view_literals;
    out += R"({"lunarDay":")"sv;
    out += c.input.lunarDay;
    out += R"(","lunarMonth":")"sv;
    out += c.input.lunarMonth;
    out += R"(","yearStem":")"sv;
    out += c.input.yearStem;
    out += R"(","yearBranch":")"sv;
    out += c.input.yearBranch;
    out += c.outcome.leapMonth ? R"(","leapMonth":true)"sv : R"(","leapMonth":false)"sv;
    if (notLoaded) {
        out += R"(,"message":")"sv;
        out += kCalendarNotLoaded;
        out += '"';
    }
    out += '}';
}

// AppendResultJson's line for a date the cache found, put together in place with copies of
// fixed width: a name is copied eight bytes wide from a padded row, the room has the slack.
struct PaddedName {
    std::array<char, 8> text{};
    std::size_t size = 0;
};
template <std::size_t N>
constexpr std::array<PaddedName, N> PadNames(const std::array<std::string_view, N>& names) {
    std::array<PaddedName, N> padded{};
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].size() > padded[i].text.size()) throw "name longer than its row";
        for (std::size_t c = 0; c < names[i].size(); ++c) padded[i].text[c] = names[i][c];
        padded[i].size = names[i].size();
    }
    return padded;
}
constexpr std::array<PaddedName, kStemCount> kPaddedStems = PadNames(kStemNames);
constexpr std::array<PaddedName, kBranchCount> kPaddedBranches = PadNames(kBranchNames);

struct SmallNumber {
    std::array<char, 2> text{};
    std::size_t size = 0;
};
constexpr std::array<SmallNumber, 100> MakeSmallNumbers() {
    std::array<SmallNumber, 100> numbers{};
    for (std::size_t v = 0; v < numbers.size(); ++v) {
        if (v < 10) {
            numbers[v] = {{static_cast<char>('0' + v), ' '}, 1};
        } else {
            numbers[v] = {{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}, 2};
        }
    }
    return numbers;
}
constexpr std::array<SmallNumber, 100> kSmallNumbers = MakeSmallNumbers();

constexpr std::string_view kFoundDay = R"({"lunarDay":")";
constexpr std::string_view kFoundMonth = R"(","lunarMonth":")";
constexpr std::string_view kFoundStem = R"(","yearStem":")";
constexpr std::string_view kFoundBranch = R"(","yearBranch":")";
constexpr std::string_view kFoundLeap = R"(","leapMonth":true})";
constexpr std::string_view kFoundNotLeap = R"(","leapMonth":false})";
constexpr std::size_t kFoundLineRoom = kFoundDay.size() + 11 + kFoundMonth.size() + 11 + kFoundStem.size() + 8 +
                                       kFoundBranch.size() + 8 + kFoundNotLeap.size();
using FoundLine = std::array<char, kFoundLineRoom>;

std::string_view WriteFoundLine(FoundLine& room, const LunarNumbers& found) {
    char* at = room.data();
    const auto put = [&at](std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    // Lunar days and months have one or two digits, copied two wide from their row;
    // anything else is written in full.
    const auto putNumber = [&at](int value) {
        if (value >= 0 && value < 100) {
            const SmallNumber& n = kSmallNumbers[static_cast<std::size_t>(value)];
            std::memcpy(at, n.text.data(), n.text.size());
            at += n.size;
        } else {
            at = std::to_chars(at, at + 11, value).ptr;
        }
    };
    const auto putName = [&at](const PaddedName& name) {
        std::memcpy(at, name.text.data(), name.text.size());
        at += name.size;
    };
    put(kFoundDay);
    putNumber(found.day);
    put(kFoundMonth);
    putNumber(found.month);
    put(kFoundStem);
    putName(kPaddedStems[static_cast<std::size_t>(found.stem)]);
    put(kFoundBranch);
    putName(kPaddedBranches[static_cast<std::size_t>(found.branch)]);
    if (found.leapMonth != 0) {
        put(kFoundLeap);
    } else {
        put(kFoundNotLeap);
    }
    return {room.data(), static_cast<std::size_t>(at - room.data())};
}

std::string ErrorLine(long long lineNumber, std::string_view reason) {
    Json j = Json::object();
    j["error"] = "line " + std::to_string(lineNumber) + ": " + std::string(reason);
    return j.dump();
}

struct DateKey { std::string_view key; int SolarDate::*field; std::string_view checkField; };
constexpr std::array<DateKey, 3> kDateKeys{{
    {"solarDay", &SolarDate::day, "day"}, {"solarMonth", &SolarDate::month, "month"},
    {"solarYear", &SolarDate::year, "year"}}};

// The refusal of a date that does not exist, with the field as this input names it.
std::optional<std::string> DateProblem(const SolarDate& date, bool batchKeys) {
    const std::optional<Refusal> refusal = CheckSolarDate(date.day, date.month, date.year);
    if (!refusal) return std::nullopt;
    if (!batchKeys) return "--" + refusal->field + " " + refusal->value + ": " + refusal->reason;
    std::string_view key = refusal->field;
    for (const DateKey& k : kDateKeys)
        if (k.checkField == refusal->field) key = k.key;
    return "\"" + std::string(key) + "\": " + refusal->reason;
}

// The usual line, a flat object of the three keys with plain integers, without the full
// parser; false leaves the line to it.
bool ReadQuickly(std::string_view line, SolarDate& date) {
    FlatMember members[kFlatMembers];
    std::size_t count = 0;
    if (!ReadFlatObject(line, members, count)) return false;
    SolarDate read;
    for (std::size_t i = 0; i < count; ++i) {
        const FlatMember& m = members[i];
        const DateKey* row = nullptr;
        for (const DateKey& k : kDateKeys)
            if (k.key == m.key) row = &k;
        // An integer's text has no fraction or exponent; one that does not fit an int is the parser's to refuse.
        if (row == nullptr || m.isString || m.value.find_first_of(".eE") != std::string_view::npos) return false;
        const std::optional<int> value = ParseInt(m.value);
        if (!value || m.value == "-0") return false;
        read.*row->field = *value;
    }
    date = read;
    return true;
}

// `part`, then an integer of one to nine digits without a leading zero (nor -0), from `at`.
template <std::size_t N>
bool ReadPartAndInteger(std::string_view line, std::size_t& at, const char (&part)[N], int& value) {
    constexpr std::size_t kSize = N - 1;
    if (line.size() - at < kSize || std::memcmp(line.data() + at, part, kSize) != 0) return false;
    at += kSize;
    // One or two digits and no third, as days and months come, read without the loop.
    if (line.size() - at >= 3) {
        const auto digitAt = [&line, at](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(line[at + i])) - '0';
        };
        const unsigned first = digitAt(0), second = digitAt(1), third = digitAt(2);
        if (first < 10 && (second >= 10 || third >= 10)) {
            const bool two = second < 10;
            if (two && first == 0) return false;
            value = static_cast<int>(two ? first * 10 + second : first);
            at += two ? 2 : 1;
            return true;
        }
    }
    const auto isDigit = [&line](std::size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
    const bool negative = at < line.size() && line[at] == '-';
    if (negative) ++at;
    const std::size_t from = at;
    int read = 0;
    while (at - from < 9 && isDigit(at)) read = read * 10 + (line[at++] - '0');
    const std::size_t digits = at - from;
    if (digits == 0 || isDigit(at) || (digits > 1 && line[from] == '0') || (negative && read == 0)) return false;
    value = negative ? -read : read;
    return true;
}

// The line as callers of convert --batch write it, {"solarDay":D,"solarMonth":M,"solarYear":Y}
// with no blanks and integers of at most nine digits, read in one pass; any other line
// (another order, blanks, a leading zero, -0, more digits) is ReadQuickly's, which reads
// such a line to the same date.
bool ReadCanonically(std::string_view line, SolarDate& date) {
    std::size_t at = 0;
    SolarDate read;
    if (!ReadPartAndInteger(line, at, R"({"solarDay":)", read.day) ||
        !ReadPartAndInteger(line, at, R"(,"solarMonth":)", read.month) ||
        !ReadPartAndInteger(line, at, R"(,"solarYear":)", read.year) || line.size() - at != 1 || line[at] != '}')
        return false;
    date = read;
    return true;
}

// The date of one batch line, or the reason it has none.
std::optional<SolarDate> ParseBatchLine(std::string_view line, std::string& reason) {
    if (SolarDate date; ReadCanonically(line, date) || ReadQuickly(line, date)) return date;
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        reason = "invalid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    SolarDate date;
    for (const auto& [key, value] : j.items()) {
        const DateKey* row = nullptr;
        for (const DateKey& k : kDateKeys) {
            if (k.key == key) row = &k;
        }
        if (row == nullptr) {
            reason = "unknown key " + Json(key).dump();
            return std::nullopt;
        }
        if (!value.is_number_integer()) {
            reason = "value of \"" + key + "\" is not an integer";
            return std::nullopt;
        }
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                     : value.get<std::int64_t>() >= INT_MIN &&
                                                           value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            reason = "value of \"" + key + "\" is out of range";
            return std::nullopt;
        }
        date.*row->field = static_cast<int>(value.get<std::int64_t>());
    }
    return date;
}

// Each line is one command of a running program: a line sent after the file was replaced
// is converted with the new file, and the leap position carries over from line to line.
// The file is looked at once per read of input: every line of one read was sent before
// that read, so a look after it sees any change made before them.
int RunBatchConvert(const std::filesystem::path& dataFile, Streams io) {
    CalendarFileCache cache(dataFile);
    std::optional<std::uint64_t> lookedAt;  // InputReads() at the last look
    bool anyBad = false;
    std::string lastLoadError;  // said once until it changes, not on every line
    std::string line;
    // Each line converts from the initial input, as a single date does; kept from line to
    // line, its texts keep their room.
    const ChartInput initial;
    Converted c;
    LunarNumbers found;
    FoundLine foundLine;
    JsonLinesRun run(io, kCommand);
    const auto lookAtTheFile = [&] {
        if (lookedAt != run.InputReads()) {
            cache.Refresh();
            lookedAt = run.InputReads();
        }
    };
    while (run.Next()) {
        // The usual line, a date that exists, within the window's limits, that the table
        // holds: answered from the cache. Anything else goes the whole way below.
        if (SolarDate quick; run.Problem().empty() && ReadCanonically(run.Text(), quick) &&
                             IsSolarDate(quick.day, quick.month, quick.year) && WithinLimits(quick)) {
            lookAtTheFile();
            if (cache.ConvertToNumbers(quick.day, quick.month, quick.year, found)) {
                lastLoadError.clear();
                if (!run.Answer(WriteFoundLine(foundLine, found))) break;
                continue;
            }
        }
        std::string reason = run.Problem();
        std::optional<SolarDate> date;
        if (reason.empty()) date = ParseBatchLine(run.Text(), reason);
        if (date) {
            if (std::optional<std::string> problem = DateProblem(*date, true)) {
                reason = std::move(*problem);
                date.reset();
            }
        }
        if (!date) {
            anyBad = true;
            if (!run.Answer(ErrorLine(run.Number(), reason))) break;
            continue;
        }
        const auto where = [&run] { return "line " + std::to_string(run.Number()) + ": "; };
        if (!WithinLimits(*date)) WarnOutsideLimits(*date, io.err, where());
        lookAtTheFile();
        bool notLoaded = false;
        c.input = initial;
        c.input.solarDay = date->day;
        c.input.solarMonth = date->month;
        c.input.solarYear = date->year;
        c.outcome = cache.ConvertAsRefreshed(c.input, [&notLoaded](std::string_view) { notLoaded = true; });
        if (c.outcome.loadError != lastLoadError && !c.outcome.loadError.empty())
            io.err << kCommand << ": " << where() << c.outcome.loadError << '\n';
        lastLoadError = c.outcome.loadError;
        line.clear();
        AppendResultJson(line, c, notLoaded);
        if (!run.Answer(line)) break;
    }
    return run.Finish(anyBad ? 2 : 0);
}

int Usage(Streams io, std::string_view error) { return UsageError(kCommand, error, io); }

}  // namespace

int RunConvert(std::span<const std::string_view> args, Streams io) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;

    const std::filesystem::path dataFile =
        parsed.Get("data") ? std::filesystem::path(*parsed.Get("data")) : DefaultDataFile();
    if (parsed.Has("batch")) {
        for (std::string_view other : {"day", "month", "year", "format"}) {
            if (parsed.Has(other)) return Usage(io, "--batch reads its dates from stdin; --" + std::string(other) + " is not allowed");
        }
        return RunBatchConvert(dataFile, io);
    }

    SolarDate date;
    for (const FieldLimit& f : kFields) {
        const auto text = parsed.Get(f.name);
        if (!text) continue;
        const std::optional<int> value = ParseInt(*text);
        if (!value) return Usage(io, "--" + std::string(f.name) + " needs an integer, got '" + std::string(*text) + "'");
        date.*f.field = *value;
    }
    const std::string_view format = parsed.Get("format").value_or("text");
    if (format != "text" && format != "json") {
        io.err << kCommand << ": unknown format '" << format << "' (text or json)\n";
        return 2;
    }

    if (const std::optional<std::string> problem = DateProblem(date, false)) {
        io.err << kCommand << ": " << *problem << '\n';
        return 2;
    }
    WarnOutsideLimits(date, io.err, "");
    const Converted c = Convert(date, dataFile, [&io](std::string_view message) { io.err << message << '\n'; });
    if (!c.outcome.loadError.empty()) io.err << c.outcome.loadError << '\n';
    if (format == "json") {
        io.out << ResultJson(c).dump() << '\n';
    } else {
        io.out << "Lunar day:   " << c.input.lunarDay << '\n'
               << "Lunar month: " << c.input.lunarMonth << (c.outcome.leapMonth ? " (leap month)" : "") << '\n'
               << "Year:        " << c.input.yearStem << ' ' << c.input.yearBranch << '\n';
    }
    // The fields are written as the window would write them, but a script must still be
    // able to tell that no lunar date was found.
    if (!c.outcome.tableLoaded) return 1;
    if (c.outcome.result != kOk) {
        io.err << kCommand << ": " << kOutsideTable << '\n';
        return 1;
    }
    return 0;
}

}  // namespace orvan::cli
