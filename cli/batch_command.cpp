// orvan-cli batch: JSON Lines of birth data in, one chart object per line out.
// It streams: one line buffer, one output buffer and one sheet serve every line.

#include <array>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "chart/chart_sheet.h"
#include "cli/batch_lines.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli batch";

constexpr std::array<OptionDef, 1> kOptions{{
    {"carry-sheet", "", "keep one sheet across the lines, as the window does"},
}};

constexpr std::string_view kAbout =
    "Usage: orvan-cli batch [OPTIONS] < input.jsonl\n"
    "\n"
    "Reads one JSON object per line with any of the string keys \"name\", \"sex\",\n"
    "\"lunarDay\", \"lunarMonth\", \"yearStem\", \"yearBranch\", \"hour\" (a missing key takes\n"
    "its initial value) and writes one chart object per line. Each line is charted on a\n"
    "fresh sheet unless --carry-sheet is given. A line that is not such an object gets\n"
    "{\"error\":\"line N: <reason>\"} and the exit status is 2; empty lines are skipped.\n"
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
    InputReader(ChartInput& input, std::string& reason) : input_(input), reason_(reason) {}

    bool null() override { return NotString(); }
    bool boolean(bool) override { return NotString(); }
    bool number_integer(number_integer_t) override { return NotString(); }
    bool number_unsigned(number_unsigned_t) override { return NotString(); }
    bool number_float(number_float_t, const string_t&) override { return NotString(); }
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
                return true;
            }
        }
        reason_ = "unknown key ";
        AppendJsonString(reason_, key);
        return false;
    }
    bool string(string_t& value) override {
        if (!inObject_) return NotObject();
        input_.*field_ = value;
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
    bool NotString() {
        if (!inObject_) return NotObject();
        reason_ = "value of \"";
        reason_ += key_;
        reason_ += "\" is not a string";
        return false;
    }

    ChartInput& input_;
    std::string& reason_;
    bool inObject_ = false;
    std::string ChartInput::*field_ = nullptr;
    std::string_view key_;
};

}  // namespace

int RunBatch(std::span<const std::string_view> args, Streams io) { return RunBatch(args, io, nullptr); }

int RunBatch(std::span<const std::string_view> args, Streams io, const BatchObserver& observe) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    const bool carrySheet = parsed.Has("carry-sheet");

    const ChartInput initial;
    ChartInput input;
    ChartSheet sheet;
    std::string line;
    std::string out;
    std::string reason;
    bool anyBad = false;
    long long lineNumber = 0;
    for (;;) {
        const LineRead read = ReadLine(*io.in.rdbuf(), line);
        if (read == LineRead::End) break;
        ++lineNumber;
        if (read == LineRead::Line && line.empty()) continue;

        out.clear();
        reason.clear();
        input = initial;
        bool ok = false;
        if (read == LineRead::TooLong) {
            reason = "line longer than " + std::to_string(kMaxLineBytes) + " bytes";
        } else {
            InputReader reader(input, reason);
            ok = Json::sax_parse(line, &reader);
        }
        if (ok) {
            if (!carrySheet) sheet.Reset();
            const ChartResult result = BuildChart(input, sheet);
            AppendChartJson(out, result, sheet);
            if (observe) observe(input, sheet, result);
        } else {
            anyBad = true;
            AppendErrorJson(out, lineNumber, reason);
        }
        out += '\n';
        io.out.write(out.data(), static_cast<std::streamsize>(out.size()));
    }
    io.out.flush();
    return anyBad ? 2 : 0;
}

}  // namespace orvan::cli
