// orvan-cli chart: one chart from the initial birth data with the given fields
// replaced, as the square chart in text, or as the JSON object batch writes.

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cast/cast.h"
#include "cast/cast_keys.h"
#include "cast/chart_markdown.h"
#include "chart/chart_sheet.h"
#include "chart/input_names.h"
#include "chart/viqr_unicode.h"
#include "cli/birth_support.h"
#include "cli/chart_json.h"
#include "cli/chart_svg.h"
#include "cli/chart_text.h"
#include "cli/layers_view.h"
#include "reading/spelling.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/process_streams.h"
#include "cli/school_options.h"
#include "io/atomic_file.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli chart";

// clang-format off
constexpr std::array<OptionDef, 13> kChartOptions{{
    {"name",    "N",    "the person's name (no rule reads it; default empty)"},
    {"sex",     "X",    "\"Nam\" or \"Nu\" (default Nam)"},
    {"day",     "D",    "lunar day, \"1\" to \"30\" (default 1)"},
    {"month",   "M",    "lunar month, \"1\" to \"12\" (default 1)"},
    {"stem",    "S",    "year stem, Giap At Binh Dinh Mau Ky Canh Tan Nham Qui (default Giap)"},
    {"branch",  "B",    "year branch, Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi (default Ti)"},
    {"hour",    "H",    "birth hour: a clock time or a text naming a branch (default \"23:00 - 0:59 (Ti)\")"},
    {"format",  "F",    "text (default), json, svg or markdown"},
    {"output",  "FILE", "save the chart in FILE (complete or not at all) instead of printing it"},
    {"unicode", "",     "show the chart texts in Vietnamese letters instead of VIQR"},
    {"ascii",   "",     "markdown in ASCII: the chart texts in VIQR, pattern names as their keys"},
    {"allow-partial", "", "chart the texts exactly as typed, with no check"},
    {"explain", "KEY",  "why each placement of star KEY (TuVi, LuuThaiTue, HoaLoc, ...) or of every line (all) stands where it does"},
}};
// clang-format on
// Built by the command that uses them, not at every start of the program.
std::vector<OptionDef> Options() {
    std::vector<OptionDef> all(kChartOptions.begin(), kChartOptions.end());
    all.insert(all.end(), kLayerOptions.begin(), kLayerOptions.end());
    all.insert(all.end(), SchoolOptions().begin(), SchoolOptions().end());
    return all;
}

constexpr std::string_view kAbout =
    "Usage: orvan-cli chart [OPTIONS]\n"
    "\n"
    "Casts one chart from the initial birth data (Giap Ti, lunar day 1, month 1, the Ti hour,\n"
    "Nam) with the given fields replaced.\n"
    "\n"
    "Sex, stem and branch are matched without case and marks and charted under the names\n"
    "listed below (\"giap\", \"Quý\", \"nữ\", \"NAM\" are Giap, Qui, Nu, Nam). Two names fold alike,\n"
    "so their mark decides: Ti, the rat, is also \"Tý\" or \"Tí\"; Ty, the snake, is also \"Tỵ\" or\n"
    "\"Tị\". Unmarked, \"ty\" is Ty and \"ti\" is Ti, as the chart spells them; another mark is no name.\n"
    "The hour is a clock time (\"7:30\", \"07:30\", \"19h45\"), which picks its two-hour period\n"
    "(23:00 to 0:59 is Ti), a branch name, or a text holding one, as the hour items do.\n"
    "A field that would chart only partly (a lunar day outside 1-30, a month outside 1-12, an\n"
    "hour naming no branch, a stem or branch that is no name) prints one line on stderr and\n"
    "exits 2; --allow-partial charts the texts exactly as typed, as 'orvan-cli batch' does.\n"
    "\n"
    "text draws the square chart: the twelve palaces around the edge, each cell headed by its\n"
    "branch and, on the right, its small-limit text; leading spaces are halved so that every\n"
    "line fits a 160-column terminal. json prints the object 'orvan-cli batch' writes;\n"
    "svg draws the chart as a picture. markdown writes a reading sheet: the conventions, the\n"
    "centre, each palace with its stars, brightness, transformations and four sides, the\n"
    "patterns with their conditions, the viewing year and its decade, with stable keys beside\n"
    "the names; it always has the layers (the layer options need no --layers there) and the\n"
    "confirmed patterns unless --patterns says otherwise; Vietnamese letters unless --ascii.\n"
    "A stem and branch of different parity print \"Can Chi Ko Ha.p\" on stderr, then a line\n"
    "saying which branches the stem takes (exit 1).\n"
    "--date, --time and --place (with the options of 'orvan-cli birth') give the birth moment\n"
    "in place of --day, --month, --stem, --branch and --hour; a bad moment exits 2.\n"
    "--output FILE writes the chart to a new file that replaces FILE only once it is complete,\n"
    "so a full disk or an interrupted run leaves the old FILE as it was (exit 3 with the reason);\n"
    "a rejected text or svg chart writes nothing.\n"
    "--explain KEY prints, in place of the text chart, one line per placement of that star: the\n"
    "step that placed it, the inputs it read and the table row or count it used (all: every line\n"
    "of the chart, then the layer items); with json the same lines are layers.trace. An unknown\n"
    "key exits 2 with the keys accepted.\n"
    "\n";

enum class Format { Text, Json, Svg, Markdown };

}  // namespace

int RunChart(std::span<const std::string_view> args, Streams io) {
    static const std::vector<OptionDef> kAllOptions = WithBirthOptions(Options());
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kAllOptions, kCommand, kAbout, io, parsed))
        return *status;

    Format format = Format::Text;
    if (const auto value = parsed.Get("format")) {
        if (*value == "json") {
            format = Format::Json;
        } else if (*value == "svg") {
            format = Format::Svg;
        } else if (*value == "markdown") {
            format = Format::Markdown;
        } else if (*value != "text") {
            io.err << kCommand << ": unknown format '" << *value << "' (text, json, svg or markdown)\n";
            return 2;
        }
    }
    if (parsed.Has("ascii") && format != Format::Markdown)
        return UsageError(kCommand, "option '--ascii' needs --format markdown", io);
    if (parsed.Has("ascii") && parsed.Has("unicode"))
        return UsageError(kCommand, "options '--ascii' and '--unicode' exclude each other", io);
    const bool markdown = format == Format::Markdown;
    const bool unicode = markdown ? !parsed.Has("ascii") : parsed.Has("unicode");
    LayerRequest layers;
    if (const std::optional<std::string> problem = ReadLayerRequest(parsed, layers, markdown))
        return UsageError(kCommand, *problem, io);
    if (markdown && !layers.extra.patterns) layers.extra.patterns = reading::PatternScope::Confirmed;
    // Vietnamese letters are spelt as a reader writes them, in every view.
    const TextConverter convert = unicode ? &reading::ToVietnamese : nullptr;

    cast::Request request;
    if (const std::optional<int> status = RequestFromArgs(parsed, kCommand, io, request)) return *status;
    if (const std::optional<std::string> problem = ReadSchoolRequest(parsed, request))
        return UsageError(kCommand, *problem, io);
    request.layers = layers.on;
    request.extra = layers.extra;
    const std::optional<std::string_view> explain = parsed.Get("explain");
    if (explain) {
        if (const std::optional<Refusal> refused =
                cast::SetKey(request, "explain", {cast::ValueKind::String, *explain}, true))
            return UsageError(kCommand, refused->reason + " (accepted: " + refused->accepted + ")", io);
    }
    cast::Caster caster(DataDirOf(parsed));
    // Cast in place: a cast is large, and moving one out of Run copies all of it.
    cast::Cast chart;
    if (const std::optional<Refusal> refused = caster.RunInto(request, chart))
        return ReportRefusal(kCommand, *refused, io);
    const ChartInput& input = chart.input;
    const ChartSheet& sheet = chart.sheet;
    const ChartResult result = chart.result;
    const reading::Layers& read = chart.layers;
    std::string out;
    // A chart of another school says so in its header (the picture: in its centre).
    const std::string schoolHeader = SchoolHeaderText(chart, convert);
    if (markdown) {
        if (result == ChartResult::Accepted) cast::AppendChartMarkdown(out, chart, convert);
    } else if (explain && format == Format::Text) {
        for (const reading::TraceItem& item : read.trace) {
            out += item.step;
            out += ": ";
            out += unicode ? reading::TraceDisplayText(item) : item.why;
            out += '\n';
        }
    } else if (format == Format::Json) {
        cast::AppendCastJson(out, chart, convert);
        out += '\n';
    } else if (result == ChartResult::Accepted && (request.layers || !schoolHeader.empty())) {
        ChartExtras extras = request.layers ? LayerExtras(read, sheet, convert) : ChartExtras{};
        if (!schoolHeader.empty()) extras.centreLines.insert(extras.centreLines.begin(), schoolHeader.substr(0, schoolHeader.size() - 1));
        out = format == Format::Svg ? RenderChartSvg(sheet, input, convert, &extras)
                                    : schoolHeader + RenderChartText(sheet, input, convert, &extras) + ChangesText(chart, convert);
    } else if (result == ChartResult::Accepted && format == Format::Svg) {
        out = RenderChartSvg(sheet, input, unicode);
    } else if (result == ChartResult::Accepted) {
        out = RenderChartText(sheet, input, convert);
    }
    if (const auto file = parsed.Get("output")) {
        if (!out.empty()) {
            if (const io::IoResult saved = io::WriteFileAtomically(std::filesystem::path(*file), out); !saved.Ok()) {
                io.err << kCommand << ": " << saved.error << '\n';
                return kExitWriteFailed;
            }
        }
    } else {
        io.out << out;
    }
    if (result == ChartResult::Rejected) {
        io.err << kRejectedMessage << '\n';
        if (chart.rejection) io.err << kCommand << ": " << chart.rejection->reason << '\n';
        return 1;
    }
    return 0;
}

}  // namespace orvan::cli
