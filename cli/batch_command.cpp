// orvan-cli batch: JSON Lines of birth data in, one chart object per line out.
// It streams: one line buffer, one output buffer and one sheet serve every line.

#include <array>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "chart/chart_sheet.h"
#include "chart/input_names.h"
#include "cli/birth_support.h"
#include "cli/batch_lines.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "cli/flat_json.h"
#include "cli/json_lines.h"
#include "cli/layers_view.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli batch";

constexpr std::array<OptionDef, 3> kBatchOptions{{
    {"carry-sheet", "", "keep one sheet across the lines, as the window does"},
    {"strict", "", "check the fields as 'orvan-cli chart' does; a refused field is a bad line"},
    {"data-dir", "DIR", "where date.dat and date-utc8.dat are, for birth keys (default: as convert finds date.dat)"},
}};
const std::vector<OptionDef> kOptions = [] {
    std::vector<OptionDef> all(kBatchOptions.begin(), kBatchOptions.end());
    all.insert(all.end(), kLayerOptions.begin(), kLayerOptions.end());
    return all;
}();

constexpr std::string_view kAbout =
    "Usage: orvan-cli batch [OPTIONS] < input.jsonl\n"
    "\n"
    "Reads one JSON object per line with any of the string keys \"name\", \"sex\",\n"
    "\"lunarDay\", \"lunarMonth\", \"yearStem\", \"yearBranch\", \"hour\" (a missing key takes\n"
    "its initial value) and writes one chart object per line. The birth keys of 'orvan-cli\n"
    "birth' (\"date\", \"time\", \"place\", ...) may stand in for the lunar keys and \"hour\".\n"
    "Each line is charted on a\n"
    "fresh sheet unless --carry-sheet is given. A line that is not such an object gets\n"
    "{\"error\":\"line N: <reason>\"} and the exit status is 2; blank lines are skipped.\n"
    "The texts are charted exactly as given; with --strict they are matched and checked as\n"
    "'orvan-cli chart' does, and a field that would chart only partly makes the line bad.\n"
    "\n";

// The input keys and the fields they set.
struct KeyRow { std::string_view key; std::string ChartInput::*field; };
// clang-format off
constexpr std::array<KeyRow, 7> kKeys{{
    {"name",       &ChartInput::name},
    {"sex",        &ChartInput::sex},
    {"lunarDay",   &ChartInput::lunarDay},
    {"lunarMonth", &ChartInput::lunarMonth},
    {"yearStem",   &ChartInput::yearStem},
    {"yearBranch", &ChartInput::yearBranch},
    {"hour",       &ChartInput::hour},
}};
// clang-format on

using Json = nlohmann::json;

// Reads one flat object of string values straight into a ChartInput; the first
// thing that does not fit stops the parse with its reason.
class InputReader : public nlohmann::json_sax<Json> {
public:
    InputReader(ChartInput& input, BirthTexts& birth, std::string& reason)
        : input_(input), birth_(birth), reason_(reason) {}

    bool SawBirthKey() const { return sawBirth_; }
    bool SawLunarKey() const { return sawLunar_; }

    bool null() override { return NotString(); }
    bool boolean(bool) override { return NotString(); }
    bool number_integer(number_integer_t v) override { return BirthNumber(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return BirthNumber(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& raw) override { return BirthNumber(raw); }
    bool binary(binary_t&) override { return NotString(); }
    bool start_array(std::size_t) override { return NotString(); }
    bool end_array() override { return true; }
    bool end_object() override { return true; }

    bool start_object(std::size_t) override {
        if (inObject_) return NotString();
        inObject_ = true;
        return true;
    }
    bool key(string_t& key) override {
        for (const KeyRow& row : kKeys) {
            if (row.key == key) {
                field_ = row.field;
                key_ = row.key;
                birthRow_ = nullptr;
                sawLunar_ = sawLunar_ || (row.key != "name" && row.key != "sex");
                return true;
            }
        }
        // The birth moment's keys stand in for the lunar ones.
        if (const BirthOptionRow* row = FindBirthKey(key)) {
            birthRow_ = row;
            key_ = row->key;
            sawBirth_ = true;
            return true;
        }
        reason_ = "unknown key ";
        AppendJsonString(reason_, key);
        return false;
    }
    bool string(string_t& value) override {
        if (!inObject_) return NotObject();
        if (birthRow_ != nullptr) {
            birth_.*birthRow_->field = value;
        } else {
            input_.*field_ = value;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        const bool badUtf8 = std::string_view(ex.what()).find("UTF-8") != std::string_view::npos;
        reason_ = badUtf8 ? "invalid UTF-8" : "invalid JSON";
        reason_ += " at column ";
        reason_ += std::to_string(position);
        return false;
    }

private:
    bool NotObject() {
        reason_ = "not a JSON object";
        return false;
    }
    bool BirthNumber(const std::string& text) {
        if (!inObject_ || birthRow_ == nullptr || !birthRow_->number) return NotString();
        birth_.*birthRow_->field = text;
        return true;
    }
    bool NotString() {
        if (!inObject_) return NotObject();
        reason_ = "value of \"";
        reason_ += key_;
        reason_ += "\" is not a string";
        return false;
    }

    ChartInput& input_;
    BirthTexts& birth_;
    std::string& reason_;
    const BirthOptionRow* birthRow_ = nullptr;
    bool sawBirth_ = false;
    bool sawLunar_ = false;
    bool inObject_ = false;
    std::string ChartInput::*field_ = nullptr;
    std::string_view key_;
};

// The usual line, one flat object of known keys with plain string values, without the full
// parser; false leaves the line to InputReader, which reads it alike or finds the reason.
bool ReadQuickly(std::string_view line, ChartInput& input, BirthTexts& birth, bool& sawLunar, bool& sawBirth) {
    FlatMember members[kFlatMembers];
    std::size_t count = 0;
    if (!ReadFlatObject(line, members, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!members[i].isString) return false;
        bool known = FindBirthKey(members[i].key) != nullptr;
        for (const KeyRow& row : kKeys) known = known || row.key == members[i].key;
        if (!known) return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const FlatMember& m = members[i];
        bool lunar = false;
        for (const KeyRow& row : kKeys) {
            if (row.key != m.key) continue;
            input.*row.field = m.value;
            lunar = true;
            sawLunar = sawLunar || (row.key != "name" && row.key != "sex");
        }
        if (lunar) continue;
        birth.*FindBirthKey(m.key)->field = m.value;
        sawBirth = true;
    }
    return true;
}

// A line with birth keys: its moment gives the lunar fields and the hour.
bool FillFromBirth(bool sawLunar, const BirthTexts& birth, BirthSource& births, ChartInput& input,
                   std::string& reason, reading::LayerInput* layers) {
    if (sawLunar) {
        reason = "\"date\", \"time\" and \"place\" replace \"lunarDay\", \"lunarMonth\", \"yearStem\", "
                 "\"yearBranch\" and \"hour\"";
        return false;
    }
    return births.Fill(birth, input, reason, true, layers);
}

}  // namespace

int RunBatch(std::span<const std::string_view> args, Streams io) { return RunBatch(args, io, nullptr); }

int RunBatch(std::span<const std::string_view> args, Streams io, const BatchObserver& observe) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    const bool carrySheet = parsed.Has("carry-sheet");
    const bool strict = parsed.Has("strict");
    LayerRequest layerRequest;
    if (const std::optional<std::string> problem = ReadLayerRequest(parsed, layerRequest))
        return UsageError(kCommand, *problem, io);
    reading::Layers layers;
    reading::LayerInput extra;  // the flags' values, with a line's birth moment over them

    const ChartInput initial;
    ChartInput input;
    ChartSheet sheet;
    std::string out;
    std::string reason;
    std::optional<std::filesystem::path> dataDir;
    if (const auto dir = parsed.Get("data-dir")) dataDir = std::filesystem::path(*dir);
    BirthSource births(std::move(dataDir));
    bool anyBad = false;
    JsonLinesRun run(io, kCommand);
    while (run.Next()) {
        out.clear();
        reason = run.Problem();
        input = initial;
        extra = layerRequest.extra;
        bool ok = false;
        if (reason.empty()) {
            BirthTexts birth;
            bool sawLunar = false, sawBirth = false;
            ok = ReadQuickly(run.Text(), input, birth, sawLunar, sawBirth);
            if (!ok) {
                input = initial;
                birth = BirthTexts{};
                InputReader reader(input, birth, reason);
                ok = Json::sax_parse(run.Text(), &reader);
                sawLunar = reader.SawLunarKey();
                sawBirth = reader.SawBirthKey();
            }
            if (ok && sawBirth) ok = FillFromBirth(sawLunar, birth, births, input, reason, layerRequest.on ? &extra : nullptr);
        }
        if (ok && strict) {
            if (std::optional<InputProblem> problem = CheckChartInput(input)) {
                ok = false;
                reason = std::move(problem->reason);
            }
        }
        if (ok && layerRequest.on) {
            if (const std::optional<std::string> problem = BirthYearProblem(input, extra)) {
                ok = false;
                reason = *problem;
            }
        }
        if (ok) {
            if (!carrySheet) sheet.Reset();
            const ChartResult result = BuildChart(input, sheet);
            if (layerRequest.on) {
                reading::ReadLayers(input, sheet, extra, layers);
                AppendChartJsonWithLayers(out, result, sheet, &layers);
            } else {
                AppendChartJson(out, result, sheet);
            }
            if (observe) observe(input, sheet, result, layerRequest.on ? &layers : nullptr);
        } else {
            anyBad = true;
            AppendErrorJson(out, run.Number(), reason);
        }
        if (!run.Answer(out)) break;
    }
    return run.Finish(anyBad ? 2 : 0);
}

}  // namespace orvan::cli
