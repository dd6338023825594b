// orvan-cli chart: one chart from the initial birth data with the given fields
// replaced, as the square chart in text, or as the JSON object batch writes.

#include <array>
#include <vector>
#include <ostream>
#include <string>

#include "chart/chart_sheet.h"
#include "chart/viqr_unicode.h"
#include "cli/chart_json.h"
#include "cli/chart_svg.h"
#include "cli/chart_text.h"
#include "cli/layers_view.h"
#include "reading/spelling.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace orvan::cli {

namespace {

constexpr std::string_view kCommand = "orvan-cli chart";

// Each birth-data option replaces one field of the initial input.
struct FieldOption { std::string_view option; std::string ChartInput::*field; };
// clang-format off
constexpr std::array<FieldOption, 7> kFieldOptions{{
    {"name",   &ChartInput::name},
    {"sex",    &ChartInput::sex},
    {"day",    &ChartInput::lunarDay},
    {"month",  &ChartInput::lunarMonth},
    {"stem",   &ChartInput::yearStem},
    {"branch", &ChartInput::yearBranch},
    {"hour",   &ChartInput::hour},
}};

constexpr std::array<OptionDef, 9> kChartOptions{{
    {"name",    "N",    "the person's name (no rule reads it; default empty)"},
    {"sex",     "X",    "\"Nam\" or \"Nu\" (default Nam; any text but Nam counts as Nu)"},
    {"day",     "D",    "lunar day, \"1\" to \"30\" (default 1)"},
    {"month",   "M",    "lunar month, \"1\" to \"12\" (default 1)"},
    {"stem",    "S",    "year stem, Giap At Binh Dinh Mau Ky Canh Tan Nham Qui (default Giap)"},
    {"branch",  "B",    "year branch, Ti Suu Dan Mao Thin Ty Ngo Mui Than Dau Tuat Hoi (default Ti)"},
    {"hour",    "H",    "birth hour text; its branch name decides (default \"11:00 - 12:59 (Ti)\")"},
    {"format",  "F",    "text (default), json or svg"},
    {"unicode", "",     "show the chart texts in Vietnamese letters instead of VIQR"},
}};
// clang-format on
const std::vector<OptionDef> kOptions = [] {
    std::vector<OptionDef> all(kChartOptions.begin(), kChartOptions.end());
    all.insert(all.end(), kLayerOptions.begin(), kLayerOptions.end());
    return all;
}();

constexpr std::string_view kAbout =
    "Usage: orvan-cli chart [OPTIONS]\n"
    "\n"
    "Casts one chart from the initial birth data (Giap Ti, lunar day 1, month 1, the Ti hour,\n"
    "Nam) with the given fields replaced. Texts are compared exactly, as typed.\n"
    "\n"
    "text draws the square chart: the twelve palaces around the edge, each cell headed by its\n"
    "branch and, on the right, its small-limit text; leading spaces are halved so that every\n"
    "line fits a 160-column terminal. json prints the object 'orvan-cli batch' writes;\n"
    "svg draws the chart as a picture.\n"
    "A stem and branch of different parity print \"Can Chi Ko Ha.p\" on stderr (exit 1).\n"
    "\n";

enum class Format { Text, Json, Svg };

}  // namespace

int RunChart(std::span<const std::string_view> args, Streams io) {
    ParsedArgs parsed;
    if (const std::optional<int> status = ParseCommandLine(args, kOptions, kCommand, kAbout, io, parsed))
        return *status;

    Format format = Format::Text;
    if (const auto value = parsed.Get("format")) {
        if (*value == "json") {
            format = Format::Json;
        } else if (*value == "svg") {
            format = Format::Svg;
        } else if (*value != "text") {
            io.err << kCommand << ": unknown format '" << *value << "' (text, json or svg)\n";
            return 2;
        }
    }
    const bool unicode = parsed.Has("unicode");
    LayerRequest layers;
    if (const std::optional<std::string> problem = ReadLayerRequest(parsed, layers))
        return UsageError(kCommand, *problem, io);
    // The layer view spells as a Vietnamese reader writes; the classic view stays as it was.
    const TextConverter convert = !unicode ? nullptr : layers.on ? &reading::ToVietnamese : &ViqrToUnicode;

    ChartInput input;
    for (const FieldOption& f : kFieldOptions)
        if (const auto value = parsed.Get(f.option)) input.*f.field = std::string(*value);

    if (const std::optional<std::string> problem = BirthYearProblem(input, layers.extra))
        return UsageError(kCommand, *problem, io);

    ChartSheet sheet;
    const ChartResult result = BuildChart(input, sheet);
    if (layers.on) {
        reading::Layers read;
        reading::ReadLayers(input, sheet, layers.extra, read);
        std::string out;
        if (format == Format::Json) {
            AppendChartJsonWithLayers(out, result, sheet, &read, convert);
            out += '\n';
        } else if (result == ChartResult::Accepted) {
            const ChartExtras extras = LayerExtras(read, sheet, convert);
            out = format == Format::Svg ? RenderChartSvg(sheet, input, convert, &extras)
                                        : RenderChartText(sheet, input, convert, &extras);
        }
        io.out << out;
    } else if (format == Format::Json) {
        std::string line;
        AppendChartJson(line, result, sheet, convert);
        io.out << line << '\n';
    } else if (result == ChartResult::Accepted && format == Format::Svg) {
        io.out << RenderChartSvg(sheet, input, unicode);
    } else if (result == ChartResult::Accepted) {
        io.out << RenderChartText(sheet, input, convert);
    }
    if (result == ChartResult::Rejected) {
        io.err << kRejectedMessage << '\n';
        return 1;
    }
    return 0;
}

}  // namespace orvan::cli
