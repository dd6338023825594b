#include "cli/birth_support.h"

#include "calendar/lunar_table_file.h"
#include "calendar/solar_to_lunar.h"
#include "cli/chart_json.h"
#include "cli/data_files.h"
#include "reading/birth_layers.h"

#include <ostream>

namespace orvan::cli {

const BirthOptionRow* FindBirthKey(std::string_view key) {
    for (const BirthOptionRow& row : kBirthOptions)
        if (row.key == key) return &row;
    return nullptr;
}

BirthTexts BirthTextsFromArgs(const ParsedArgs& parsed, bool& given) {
    BirthTexts texts;
    given = false;
    for (const BirthOptionRow& row : kBirthOptions) {
        if (const auto value = parsed.Get(row.def.name)) {
            texts.*row.field = std::string(*value);
            given = true;
        }
    }
    if (parsed.Has("now")) texts.now = SystemUtcNow(), given = true;
    return texts;
}

std::optional<BirthCalendars> LoadBirthCalendars(const std::optional<std::filesystem::path>& dir,
                                                 std::string& error) {
    auto path = [&dir](std::string_view name) { return dir ? *dir / name : FindDataFile(name); };
    return ReadBirthCalendars(path(kCalendarFileName), path(kUtc8CalendarFileName), error);
}

std::vector<OptionDef> WithBirthOptions(std::span<const OptionDef> base) {
    std::vector<OptionDef> defs(base.begin(), base.end());
    for (const BirthOptionRow& row : kBirthOptions) defs.push_back(row.def);
    defs.push_back({"now", "", "the moment now at the place, instead of --date and --time"});
    defs.push_back({"data-dir", "DIR", "where date.dat and date-utc8.dat are (default: as convert finds date.dat)"});
    return defs;
}

bool BirthSource::Fill(const BirthTexts& texts, ChartInput& input, std::string& error, bool keyStyle,
                       reading::LayerInput* layers) {
    if (!resolver_ && loadError_.empty()) {
        std::optional<BirthCalendars> calendars = LoadBirthCalendars(dataDir_, loadError_);
        if (calendars) resolver_.emplace(std::move(*calendars));
    }
    if (!resolver_) {
        error = loadError_;
        return false;
    }
    const std::optional<BirthRequest> request = MakeBirthRequest(texts, error, keyStyle);
    if (!request) return false;
    const std::optional<BirthResult> result = resolver_->Resolve(*request, error);
    if (!result) return false;
    result->FillChartInput(input);
    if (layers != nullptr) reading::ApplyBirthMoment(*result, *layers);
    return true;
}

std::optional<int> ApplyBirthOptions(const ParsedArgs& parsed, std::string_view command, ChartInput& input,
                                     Streams io, reading::LayerInput* layers) {
    bool given = false;
    const BirthTexts texts = BirthTextsFromArgs(parsed, given);
    if (!given) return std::nullopt;
    for (std::string_view lunar : {"day", "month", "stem", "branch", "hour"}) {
        if (parsed.Has(lunar))
            return UsageError(command, "--date, --time and --place replace --" + std::string(lunar), io);
    }
    std::optional<std::filesystem::path> dir;
    if (const auto d = parsed.Get("data-dir")) dir = std::filesystem::path(*d);
    BirthSource source(std::move(dir));
    std::string error;
    if (!source.Fill(texts, input, error, false, layers)) {
        io.err << command << ": " << error << '\n';
        return 2;
    }
    return std::nullopt;
}

namespace {

// Texts the resolver writes from its own tables and digits: nothing to escape.
void AppendPlain(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

// Most warnings are plain ASCII; those that name a typed place may need escapes.
void AppendText(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            AppendJsonString(out, text);
            return;
        }
    }
    AppendPlain(out, text);
}

}  // namespace

void AppendBirthJson(std::string& out, const BirthResult& r, HourBasis basis) {
    auto key = [&out](std::string_view name) {
        out += out.back() == '{' ? "\"" : ",\"";
        out += name;
        out += "\":";
    };
    out += '{';
    key("lunarDay"), AppendPlain(out, r.lunarDay);
    key("lunarMonth"), AppendPlain(out, r.lunarMonth);
    key("yearStem"), AppendPlain(out, r.yearStem);
    key("yearBranch"), AppendPlain(out, r.yearBranch);
    key("hour"), AppendPlain(out, r.hour);
    key("leapMonth"), out += r.CountsAsLeapMonth() ? "true" : "false";
    key("calendar"), AppendPlain(out, r.calendarUtcOffset == 8 ? "UTC+8" : "UTC+7");
    key("utcOffset"), AppendPlain(out, UtcOffsetText(r.clockOffsetMinutes));
    key("standardTime"), AppendPlain(out, LocalTimeText(r.standard));
    key("solarTime"), AppendPlain(out, LocalTimeText(r.solar));
    key("hourBasis"), AppendPlain(out, Word(basis));
    key("warnings"), out += '[';
    for (std::size_t i = 0; i < r.warnings.size(); ++i) {
        if (i != 0) out += ',';
        AppendText(out, r.warnings[i]);
    }
    out += "]}";
}

}  // namespace orvan::cli
