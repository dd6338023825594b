// orvan-cli batch: JSON Lines of birth data in, one chart object per line out.
// It streams: one line buffer, one output buffer and one sheet serve every line.

#include <array>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cast/cast.h"
#include "cast/layers_json.h"
#include "chart/chart_sheet.h"
#include "cli/batch_lines.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "cli/layers_view.h"
#include "cast/timeline_json.h"
#include "cli/options.h"
#include "cli/school_options.h"
#include "reading/timeline.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli batch";

constexpr std::array<OptionDef, 5> kBatchOptions{{
    {"carry-sheet", "", "keep one sheet across the lines, as the window does"},
    {"timeline", "", "with --layers: add each chart's \"timeline\", as 'orvan-cli timeline' writes it"},
    {"strict", "", "check the fields as 'orvan-cli chart' does (always on; kept for old scripts)"},
    {"allow-partial", "", "chart the texts exactly as given, with no check"},
    {"data-dir", "DIR", "where date.dat and date-utc8.dat are, for birth keys (default: as convert finds date.dat)"},
}};
// Built by the command that uses them, not at every start of the program.
std::vector<OptionDef> Options() {
    std::vector<OptionDef> all(kBatchOptions.begin(), kBatchOptions.end());
    all.insert(all.end(), kLayerOptions.begin(), kLayerOptions.end());
    all.insert(all.end(), SchoolOptions().begin(), SchoolOptions().end());
    return all;
}

constexpr std::string_view kAbout =
    "Usage: orvan-cli batch [OPTIONS] < input.jsonl\n"
    "\n"
    "Reads one JSON object per line with any of the string keys \"name\", \"sex\",\n"
    "\"lunarDay\", \"lunarMonth\", \"yearStem\", \"yearBranch\", \"hour\" (a missing key takes\n"
    "its initial value) and writes one chart object per line. The birth keys of 'orvan-cli\n"
    "birth' (\"date\", \"time\", \"place\", ...) may stand in for the lunar keys and \"hour\".\n"
    "The lines 'orvan-cli people export' writes are read as they are: their keys \"id\",\n"
    "\"notes\" and \"tags\" are ignored. Each line is charted on a\n"
    "fresh sheet unless --carry-sheet is given. A line that is not such an object gets\n"
    "{\"error\":\"line N: <reason>\"} and the exit status is 2; blank lines are skipped.\n"
    "The texts are matched and checked as 'orvan-cli chart' does, and a field that would\n"
    "chart only partly makes the line bad; --allow-partial charts them exactly as given.\n"
    "--timeline adds \"timeline\" after \"layers\": every decade and every year to age 100,\n"
    "read with the birth year of the line's birth moment or of --birth-year (null without one).\n"
    "\n";

}  // namespace

int RunBatch(std::span<const std::string_view> args, Streams io) { return RunBatch(args, io, nullptr); }

int RunBatch(std::span<const std::string_view> args, Streams io, const BatchObserver& observe) {
    ParsedArgs parsed;
    static const std::vector<OptionDef> kOptions = Options();
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;
    const bool carrySheet = parsed.Has("carry-sheet");
    LayerRequest layerRequest;
    if (const std::optional<std::string> problem = ReadLayerRequest(parsed, layerRequest))
        return UsageError(kCommand, *problem, io);
    const bool withTimeline = parsed.Has("timeline");
    if (withTimeline && !layerRequest.on) return UsageError(kCommand, "option '--timeline' needs --layers", io);
    reading::Timeline timeline;

    cast::Request initial;
    initial.layers = layerRequest.on;
    initial.extra = layerRequest.extra;  // the flags' values, with a line's birth moment over them
    initial.allowPartial = parsed.Has("allow-partial");
    // The school options stand for every line; a line's own school keys go over them.
    if (const std::optional<std::string> problem = ReadSchoolRequest(parsed, initial))
        return UsageError(kCommand, *problem, io);
    cast::Request request;
    cast::Cast chart;
    std::optional<std::filesystem::path> dataDir;
    if (const auto dir = parsed.Get("data-dir")) dataDir = std::filesystem::path(*dir);
    cast::Caster caster(std::move(dataDir));
    std::string out;
    bool anyBad = false;
    JsonLinesRun run(io, kCommand);
    while (run.Next()) {
        out.clear();
        std::optional<std::string> reason;
        if (!run.Problem().empty()) reason = run.Problem();
        if (!reason) {
            request = initial;
            if (std::optional<Refusal> refused = cast::ReadLine(run.Text(), request)) {
                reason = std::move(refused->reason);
            } else if (std::optional<Refusal> refusedCast = caster.RunInto(request, chart, carrySheet)) {
                reason = std::move(refusedCast->reason);
            }
        }
        if (!reason) {
            AppendCastJson(out, chart);
            if (withTimeline) cast::AppendTimelineMember(out, chart, timeline);
            if (observe) observe(chart.input, chart.sheet, chart.result, chart.hasLayers ? &chart.layers : nullptr);
        } else {
            anyBad = true;
            AppendErrorJson(out, run.Number(), *reason);
        }
        if (!run.Answer(out)) break;
    }
    return run.Finish(anyBad ? 2 : 0);
}

}  // namespace orvan::cli
