#include "cast/cast.h"

// The one casting path: keys in, then the birth moment resolved, the fields checked as the
// chart command always did, the chart built and the layers read from it.

#include <sys/stat.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "cast/cast_keys.h"
#include "cast/chart_json.h"
#include "cast/data_files.h"
#include "cast/flat_json.h"
#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"
#include "chart/input_names.h"
#include "reading/birth_layers.h"
#include "reading/brightness.h"
#include "reading/month_layer.h"
#include "reading/pillars.h"

namespace orvan::cast {

namespace {

Refusal KeyRefusal(std::string_view key, std::string_view value, std::string_view accepted, std::string reason) {
    return {std::string(key), std::string(value), std::string(accepted), std::move(reason)};
}

Refusal WrongType(std::string_view key, std::string_view value, std::string_view type) {
    return KeyRefusal(key, value, type, "value of \"" + std::string(key) + "\" is not a " + std::string(type));
}

std::string BrightnessNames() {
    std::string names;
    for (const reading::BrightnessTableInfo& info : reading::BrightnessTables())
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

bool IsOptionKey(std::string_view key, bool options) {
    const OptionKeyRow* row = FindOptionKey(key);
    return row != nullptr && (options || row->inLines);
}

std::string SchoolNames() {
    std::string names;
    for (std::size_t i = 0; i < kSchoolCount; ++i) {
        if (i > 0) names += i + 1 == kSchoolCount ? " or " : ", ";
        names += SchoolName(static_cast<School>(i));
    }
    return names;
}

// "school" and "compare" take a preset's name; a rule's key takes one of its values.
std::optional<Refusal> SetSchoolOption(Request& request, std::string_view key, std::string_view value) {
    if (const std::optional<SchoolRule> rule = RuleKeyed(key)) {
        const std::optional<std::uint8_t> choice = RuleValueNamed(*rule, value);
        if (!choice) {
            const std::string name = request.optionNames ? "--" + std::string(InfoOf(*rule).option) : std::string(key);
            return KeyRefusal(key, value, RuleValueNames(*rule),
                              "unknown " + name + " '" + std::string(value) + "' (" + RuleValueNames(*rule) + ")");
        }
        request.school.rules[static_cast<std::size_t>(*rule)] = *choice;
        return std::nullopt;
    }
    const std::optional<School> school = SchoolNamed(value);
    if (!school)
        return KeyRefusal(key, value, SchoolNames(), "unknown school '" + std::string(value) + "' (" + SchoolNames() + ")");
    (key == "school" ? request.school.school : request.compare) = *school;
    return std::nullopt;
}

std::optional<Refusal> SetOption(Request& request, const OptionKeyRow& row, const KeyValue& value) {
    switch (row.kind) {
        case OptionKind::Flag:
            if (value.kind != ValueKind::Boolean) return WrongType(row.key, value.text, "boolean");
            if (row.key == "allowPartial") {
                request.allowPartial = value.flag;
            } else if (row.key == "viewingLeap") {
                request.extra.viewingLeap = value.flag;
                request.layers = request.layers || value.flag;
            } else if (row.key == "decadeStars") {
                request.extra.decadeStars = value.flag;
                request.layers = request.layers || value.flag;
            } else {
                request.layers = request.layers || value.flag;
            }
            return std::nullopt;
        case OptionKind::Count: {
            // A decade by its number from the first, a month of the viewing year: 1..12.
            int number = 0;
            const char* end = value.text.data() + value.text.size();
            const auto [at, ec] = std::from_chars(value.text.data(), end, number);
            if (value.kind != ValueKind::Number || ec == std::errc::invalid_argument || at != end)
                return WrongType(row.key, value.text, "integer");
            if (ec != std::errc{} || number < 1 || number > 12)
                return KeyRefusal(row.key, value.text, "1..12",
                                  std::string(row.key) + ' ' + std::string(value.text) + " is outside 1..12");
            (row.key == "decade" ? request.extra.decade : request.extra.viewingMonth) = number;
            request.layers = true;
            return std::nullopt;
        }
        case OptionKind::Date: {
            if (value.kind != ValueKind::String) return WrongType(row.key, value.text, "string");
            reading::SolarDate date;
            if (!ParseSolarDate(value.text, date.year, date.month, date.day))
                return KeyRefusal(row.key, value.text, "a date YYYY-MM-DD",
                                  std::string(row.key) + " '" + std::string(value.text) + "' is not a date YYYY-MM-DD");
            if (std::optional<Refusal> none = CheckSolarDate(date.day, date.month, date.year))
                return KeyRefusal(row.key, value.text, none->accepted, none->reason);
            request.extra.viewingSolarDay = date;
            request.layers = true;
            return std::nullopt;
        }
        case OptionKind::Year: {
            int year = 0;
            const char* end = value.text.data() + value.text.size();
            const auto [at, ec] = std::from_chars(value.text.data(), end, year);
            if (value.kind != ValueKind::Number || ec == std::errc::invalid_argument || at != end)
                return WrongType(row.key, value.text, "integer");
            if (ec != std::errc{} || year < 1 || year > 9999)
                return KeyRefusal(row.key, value.text, "1..9999",
                                  std::string(row.key) + ' ' + std::string(value.text) + " is outside 1..9999");
            if (row.key == "viewingYear") {
                request.extra.viewingYear = year;
            } else {
                request.extra.birthYear = year;
            }
            request.layers = true;
            return std::nullopt;
        }
        case OptionKind::Word: {
            if (value.kind != ValueKind::String) return WrongType(row.key, value.text, "string");
            if (row.key == "school" || row.key == "compare" || RuleKeyed(row.key))
                return SetSchoolOption(request, row.key, value.text);
            if (row.key == "yearBoundary") {
                const std::optional<YearBoundary> boundary = ParseYearBoundary(value.text);
                if (!boundary)
                    return KeyRefusal(row.key, value.text, "tet or lap-xuan",
                                      "unknown " + std::string(request.optionNames ? "--year-boundary" : "yearBoundary") +
                                          " '" + std::string(value.text) + "' (tet or lap-xuan)");
                request.yearBoundary = *boundary;
                return std::nullopt;
            }
            if (row.key == "monthBase") {
                const std::optional<reading::MonthBase> base = reading::MonthBaseNamed(value.text);
                if (!base)
                    return KeyRefusal(row.key, value.text, "small-limit or year-branch",
                                      "unknown month base '" + std::string(value.text) + "' (small-limit or year-branch)");
                request.extra.monthBase = *base;
                request.layers = true;
                return std::nullopt;
            }
            if (row.key == "patterns") {
                const std::optional<reading::PatternScope> scope = reading::PatternScopeNamed(value.text);
                if (!scope)
                    return KeyRefusal(row.key, value.text, "confirmed or all",
                                      "unknown pattern scope '" + std::string(value.text) + "' (confirmed or all)");
                request.extra.patterns = *scope;
                request.layers = true;
                return std::nullopt;
            }
            if (row.key == "explain") {
                Outcome<std::string> key = reading::ExplainKeyNamed(value.text);
                if (!key) return key.refusal();
                request.extra.explain = std::move(*key);
                request.layers = true;
                return std::nullopt;
            }
            const std::optional<reading::BrightnessTable> table = reading::FindBrightnessTable(value.text);
            if (!table)
                return KeyRefusal(row.key, value.text, BrightnessNames(),
                                  "unknown brightness table '" + std::string(value.text) + "' (" + BrightnessNames() + ")");
            request.extra.brightness = *table;
            request.layers = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// One flat object, streamed into a Request; the first thing that does not fit stops the
// parse with its refusal. The ignored keys' values may be anything, nested or not.
class LineReader : public nlohmann::json_sax<nlohmann::json> {
public:
    LineReader(Request& request, bool options, std::optional<Refusal>& refusal)
        : request_(request), options_(options), refusal_(refusal) {}

    bool null() override { return Scalar(ValueKind::Other, "null"); }
    bool boolean(bool v) override { return Scalar(ValueKind::Boolean, v ? "true" : "false", v); }
    bool number_integer(number_integer_t v) override { return Scalar(ValueKind::Number, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(ValueKind::Number, std::to_string(v)); }
    bool number_float(number_float_t, const string_t& raw) override { return Scalar(ValueKind::Number, raw); }
    bool string(string_t& value) override { return Scalar(ValueKind::String, value); }
    bool binary(binary_t&) override { return Scalar(ValueKind::Other, ""); }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override { return depth_ == 0 ? NotObject() : Open(); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        if (depth_ > 1) return true;
        key_ = key;
        const bool known = FindLunarKey(key) || FindBirthKey(key) || IsIgnoredKey(key) ||
                           IsOptionKey(key, options_);
        if (known) return true;
        std::string reason = "unknown key ";
        AppendJsonString(reason, key);
        refusal_ = KeyRefusal(key, "", "", std::move(reason));
        return false;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        const bool badUtf8 = std::string_view(ex.what()).find("UTF-8") != std::string_view::npos;
        std::string reason = badUtf8 ? "invalid UTF-8" : "invalid JSON";
        reason += " at column ";
        reason += std::to_string(position);
        refusal_ = KeyRefusal("", "", "", std::move(reason));
        return false;
    }

private:
    bool NotObject() {
        refusal_ = KeyRefusal("", "", "", "not a JSON object");
        return false;
    }
    bool Open() {
        if (depth_ == 1 && !IsIgnoredKey(key_)) return Scalar(ValueKind::Other, "");
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool Scalar(ValueKind kind, std::string_view text, bool flag = false) {
        if (depth_ == 0) return NotObject();
        if (depth_ > 1) return true;
        refusal_ = SetKey(request_, key_, {kind, text, flag}, options_);
        return !refusal_;
    }

    Request& request_;
    bool options_;
    std::optional<Refusal>& refusal_;
    int depth_ = 0;
    std::string key_;
};

// The usual line, one flat object of known keys with plain values, without the full
// parser; false leaves the line to LineReader, which reads it alike or finds the refusal.
bool ReadQuickly(std::string_view line, Request& request) {
    FlatMember members[kFlatMembers];
    const LunarKeyRow* lunar[kFlatMembers];
    std::size_t count = 0;
    if (!ReadFlatObject(line, members, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const FlatMember& m = members[i];
        // A number goes to the full parser, which spells it as it always has.
        if (!m.isString) return false;
        lunar[i] = FindLunarKey(m.key);
        if (lunar[i] == nullptr && FindBirthKey(m.key) == nullptr) return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const FlatMember& m = members[i];
        if (const LunarKeyRow* row = lunar[i]) {
            request.input.*row->field = m.value;
            request.sawLunar = request.sawLunar || (row->key != "name" && row->key != "sex");
        } else {
            request.birth.*FindBirthKey(m.key)->field = m.value;
            request.sawBirth = true;
        }
    }
    return true;
}

// A number "1".."last" written as the engine's lists write it (no sign, no leading zero).
bool IsListedNumber(std::string_view text, int last) {
    if (text.empty() || text.size() > 2 || text[0] == '0') return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= last;
}

template <class Names>
bool IsListed(std::string_view text, const Names& names) {
    for (const std::string_view name : names)
        if (name == text) return true;
    return false;
}

// What the check makes of an hour that is a branch's name (an hour is checked on its own
// text alone), worked out by the check itself; empty where it refuses the name.
const std::array<std::string, kBranchCount>& CheckedBranchHours() {
    static const std::array<std::string, kBranchCount> hours = [] {
        std::array<std::string, kBranchCount> checked;
        for (std::size_t b = 0; b < kBranchCount; ++b) {
            ChartInput in;
            in.hour = kBranchNames[b];
            if (!CheckChartInput(in)) checked[b] = std::move(in.hour);
        }
        return checked;
    }();
    return hours;
}

// Every field already as the window's lists spell it, or the hour a branch's name: the
// check would pass and change nothing but that hour, so the usual line skips its
// matching and copies. False leaves the input as it was, for the check.
bool ToListSpelling(ChartInput& in) {
    if (!(in.sex == "Nam" || in.sex == "Nu") || !IsListedNumber(in.lunarDay, 30) ||
        !IsListedNumber(in.lunarMonth, 12) || !IsListed(in.yearStem, kStemNames) ||
        !IsListed(in.yearBranch, kBranchNames))
        return false;
    if (in.hour.size() > 4) return IsListed(in.hour, kHourItems);  // every branch name is shorter
    for (std::size_t b = 0; b < kBranchCount; ++b) {
        if (in.hour != kBranchNames[b]) continue;
        const std::string& checked = CheckedBranchHours()[b];
        if (checked.empty()) return false;
        in.hour = checked;
        return true;
    }
    return false;
}

Refusal FromProblem(const InputProblem& problem, const ChartInput& input) {
    std::string_view key;
    for (const LunarKeyRow& row : kLunarKeys)
        if (row.field == MemberOf(problem.field)) key = row.key;
    return KeyRefusal(key, input.*MemberOf(problem.field), AcceptedValues(problem.field), problem.reason);
}

}  // namespace

std::optional<Refusal> SetKey(Request& request, std::string_view key, const KeyValue& value, bool options) {
    if (const LunarKeyRow* row = FindLunarKey(key)) {
        if (value.kind != ValueKind::String) return WrongType(key, value.text, "string");
        request.input.*row->field = std::string(value.text);
        request.sawLunar = request.sawLunar || (row->key != "name" && row->key != "sex");
        return std::nullopt;
    }
    if (const BirthKeyRow* row = FindBirthKey(key)) {
        const bool fits = value.kind == ValueKind::String || (row->number && value.kind == ValueKind::Number);
        if (!fits) return WrongType(key, value.text, "string");
        request.birth.*row->field = std::string(value.text);
        request.sawBirth = true;
        return std::nullopt;
    }
    if (IsIgnoredKey(key)) return std::nullopt;
    if (const OptionKeyRow* row = FindOptionKey(key); row != nullptr && (options || row->inLines))
        return SetOption(request, *row, value);
    std::string reason = "unknown key ";
    AppendJsonString(reason, key);
    return KeyRefusal(key, "", "", std::move(reason));
}

std::optional<Refusal> ReadLine(std::string_view line, Request& request, bool options) {
    if (!options && ReadQuickly(line, request)) return std::nullopt;
    std::optional<Refusal> refusal;
    LineReader reader(request, options, refusal);
    if (nlohmann::json::sax_parse(line, &reader)) return std::nullopt;
    if (!refusal) refusal = KeyRefusal("", "", "", "invalid JSON");
    return refusal;
}

std::optional<BirthCalendars> LoadBirthCalendars(const std::optional<std::filesystem::path>& dir,
                                                 std::string& error) {
    auto path = [&dir](std::string_view name) { return dir ? *dir / name : FindDataFile(name); };
    return ReadBirthCalendars(path(kCalendarFileName), path(kUtc8CalendarFileName), error);
}

std::optional<std::string> BirthYearProblem(const ChartInput& input, const reading::LayerInput& extra) {
    if (!extra.birthYear || !reading::BirthYearContradicts(input, *extra.birthYear)) return std::nullopt;
    return "birth year " + std::to_string(*extra.birthYear) + " is " +
           reading::PillarName(reading::YearPillarOf(*extra.birthYear)) + ", not " + input.yearStem + " " +
           input.yearBranch;
}

Caster::Caster(std::optional<std::filesystem::path> dataDir) : dataDir_(std::move(dataDir)) {}
Caster::~Caster() = default;
Caster::Caster(Caster&&) noexcept = default;
Caster& Caster::operator=(Caster&&) noexcept = default;

BirthResolver* Caster::Resolver(std::string& error) {
    if (!resolver_ && loadError_.empty()) {
        readFiles_.clear();
        for (std::string_view name : {kCalendarFileName, kUtc8CalendarFileName}) {
            const std::filesystem::path file = dataDir_ ? *dataDir_ / name : FindDataFile(name);
            readFiles_.emplace_back(file, StampOf(file));
        }
        if (std::optional<BirthCalendars> calendars = LoadBirthCalendars(dataDir_, loadError_))
            resolver_ = std::make_unique<BirthResolver>(std::move(*calendars));
    }
    if (!resolver_) error = loadError_;
    return resolver_.get();
}

// One stat for both, as a server looks at every call.
Caster::FileStamp Caster::StampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    const std::int64_t written = std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
    return {true, written, static_cast<std::uintmax_t>(status.st_size)};
}

void Caster::Refresh() {
    if (!resolver_ && loadError_.empty()) return;  // nothing read yet
    for (const auto& [file, stamp] : readFiles_) {
        if (StampOf(file) == stamp) continue;
        resolver_.reset();
        loadError_.clear();
        return;
    }
}

std::optional<Refusal> Caster::ReadViewingDay(reading::LayerInput& extra) const {
    const reading::SolarDate& d = *extra.viewingSolarDay;
    const std::string given = std::to_string(d.year) + '-' + std::to_string(d.month) + '-' + std::to_string(d.day);
    ChartInput day;
    day.solarDay = d.day;
    day.solarMonth = d.month;
    day.solarYear = d.year;
    const std::filesystem::path file = dataDir_ ? *dataDir_ / kCalendarFileName : FindDataFile(kCalendarFileName);
    std::string report;
    const ConversionOutcome c = ConvertSolarToLunarDetailed(day, [&report](std::string_view m) { report = m; }, file);
    if (c.refusal) return KeyRefusal("viewingDay", given, c.refusal->accepted, c.refusal->reason);
    if (!c.tableLoaded) return KeyRefusal("viewingDay", given, "", c.loadError.empty() ? report : c.loadError);
    if (c.result != kOk) return KeyRefusal("viewingDay", given, "", "the viewing day " + given + " is outside the calendar");
    extra.viewingDay = reading::ViewingDay{ParseNumber(day.lunarMonth), c.leapMonth, ParseNumber(day.lunarDay)};
    extra.viewingYear = c.lunarYear - kLunarYearOffset;  // the day's lunar year, by the solar year it begins in
    return std::nullopt;
}

Outcome<int> Caster::ViewingLeapMonth(int viewingYear) {
    if (!viewingCalendar_ && viewingCalendarError_.empty()) {
        const std::filesystem::path file = dataDir_ ? *dataDir_ / kCalendarFileName : FindDataFile(kCalendarFileName);
        std::string reason;
        viewingCalendar_ = ReadLunarTableFile(file, reason);
        if (!viewingCalendar_) viewingCalendarError_ = file.string() + ": " + reason;
    }
    if (!viewingCalendar_) return KeyRefusal("", "", "", viewingCalendarError_);
    LunarYearRecord record;
    if (viewingCalendar_->Decode(viewingYear + kLunarYearOffset, record) != kOk)
        return KeyRefusal("viewingYear", std::to_string(viewingYear), "",
                          "the viewing year " + std::to_string(viewingYear) + " is outside the calendar");
    // The leap month stands at position p and repeats the month before it.
    return record.leapPosition == 0 ? 0 : record.leapPosition - 1;
}

std::optional<Refusal> Caster::CheckViewingLeap(const reading::LayerInput& extra) {
    const Outcome<int> leap = ViewingLeapMonth(extra.viewingYear);
    if (!leap) return leap.refusal();
    const int month = *extra.viewingMonth;
    if (*leap == month) return std::nullopt;
    const std::string year = "the viewing year " + std::to_string(extra.viewingYear);
    return KeyRefusal("viewingLeap", std::to_string(month), *leap == 0 ? "none" : std::to_string(*leap),
                      *leap == 0 ? year + " has no leap month"
                                 : year + " has no leap month " + std::to_string(month) + "; its leap month is " +
                                       std::to_string(*leap));
}

bool Caster::OpenSolarTerms(std::string& error) {
    BirthResolver* resolver = Resolver(error);
    if (resolver == nullptr) return false;
    if (resolver->HasSolarTerms()) return true;
    std::optional<SolarTermTable> terms =
        ReadSolarTermFile(dataDir_ ? *dataDir_ / kSolarTermFileName : FindDataFile(kSolarTermFileName), error);
    if (!terms) {
        error = "the year boundary lap-xuan needs the solar terms: " + error;
        return false;
    }
    resolver->SetSolarTerms(std::move(*terms));
    return true;
}

Outcome<Cast> Caster::Run(const Request& request) {
    Cast cast;
    if (std::optional<Refusal> refusal = RunInto(request, cast)) return std::move(*refusal);
    return cast;
}

std::optional<Refusal> Caster::RunInto(const Request& request, Cast& out, bool keepSheet) {
    out.input = request.input;
    out.extra = request.extra;
    out.birth.reset();
    out.hourBasis = HourBasis::Standard;
    out.warnings.clear();
    if (request.yearBoundary == YearBoundary::LapXuan && !request.sawBirth)
        return KeyRefusal(request.optionNames ? "year-boundary" : "yearBoundary", "lap-xuan", "tet",
                          "the year boundary lap-xuan needs a birth moment (date, time and place): a lunar date "
                          "has no instant");
    if (request.sawBirth) {
        if (request.sawLunar)
            return KeyRefusal("date", request.birth.date, "",
                              "\"date\", \"time\" and \"place\" replace \"lunarDay\", \"lunarMonth\", \"yearStem\", "
                              "\"yearBranch\" and \"hour\"");
        std::string error;
        BirthResolver* resolver = Resolver(error);
        if (resolver == nullptr) return KeyRefusal("", "", "", std::move(error));
        std::optional<BirthRequest> birthRequest = MakeBirthRequest(request.birth, error, !request.optionNames);
        if (!birthRequest) return KeyRefusal("", "", "", std::move(error));
        birthRequest->yearBoundary = request.yearBoundary;
        if (request.yearBoundary == YearBoundary::LapXuan && !OpenSolarTerms(error))
            return KeyRefusal("", "", "", std::move(error));
        std::optional<BirthResult> result = resolver->Resolve(*birthRequest, error);
        if (!result) return KeyRefusal("", "", "", std::move(error));
        result->FillChartInput(out.input);
        if (request.layers) reading::ApplyBirthMoment(*result, out.extra);
        out.extra.splitLeapMonth = birthRequest->leap == LeapRule::Split;
        out.hourBasis = birthRequest->hourBasis;
        out.lateTi = birthRequest->lateTi;
        out.calendarRule = birthRequest->calendar;
        out.warnings = result->warnings;
        out.birth = std::move(result);
    }
    if (!request.allowPartial && !ToListSpelling(out.input)) {
        // A refused input is left as it was, so the refusal quotes the text as given.
        if (const std::optional<InputProblem> problem = CheckChartInput(out.input))
            return FromProblem(*problem, out.input);
    }
    out.hasLayers = request.layers;
    if (request.layers) {
        if (std::optional<std::string> problem = BirthYearProblem(out.input, out.extra))
            return KeyRefusal("birthYear", std::to_string(*out.extra.birthYear), "", std::move(*problem));
    }
    if (request.layers && out.extra.viewingSolarDay)
        if (std::optional<Refusal> refusal = ReadViewingDay(out.extra)) return refusal;
    if (request.layers && out.extra.viewingMonth && out.extra.viewingLeap)
        if (std::optional<Refusal> refusal = CheckViewingLeap(out.extra)) return refusal;
    if (!keepSheet) out.sheet.Reset();
    out.school = request.school.Resolve();
    out.extra.school = out.school.rules;
    out.result = BuildChart(out.input, out.sheet, out.school.rules);
    out.compare.reset();
    out.changes.clear();
    out.lifeLordChange.reset();
    if (request.compare) {
        out.compare = SchoolChoice{*request.compare, PresetRules(*request.compare), true};
        out.changes = CompareSchools(out.input, out.school.rules, out.compare->rules);
        // No rule moves the life palace, so the two lords differ only by their key.
        if (out.result != ChartResult::Rejected) {
            const InputFacts facts = ReadInputFacts(out.input);
            const reading::KeyedText here = reading::LifeLordOf(facts, out.sheet.lifePalacePos, out.school.rules);
            const reading::KeyedText there = reading::LifeLordOf(facts, out.sheet.lifePalacePos, out.compare->rules);
            if (here != there) out.lifeLordChange.emplace(here, there);
        }
    }
    // The typed texts, not the engine's spelling the check wrote back; a birth moment's
    // input is the engine's from the start.
    out.rejection.reset();
    if (out.result == ChartResult::Rejected)
        out.rejection = CheckYearParity(request.sawBirth ? out.input : request.input);
    if (request.layers) reading::ReadLayers(out.input, out.sheet, out.extra, out.layers);
    return std::nullopt;
}

}  // namespace orvan::cast
