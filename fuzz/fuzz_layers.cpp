// The reading layers on arbitrary birth data and layer input: the sheet is never changed,
// the layer options of orvan-cli chart either work or give a usage error, and the chart
// with its layers is drawn whole in both views and written whole as the reading sheet, its
// typed texts escaped.

#include <sstream>
#include <string>
#include <vector>

#include "cast/chart_json.h"
#include "cast/chart_markdown.h"
#include "chart/utf8.h"
#include "cli/commands.h"
#include "cli/layers_view.h"
#include "draw/chart_svg.h"
#include "draw/chart_text.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "reading/layers.h"
#include "reading/spelling.h"

namespace {

bool SameLines(const orvan::ChartSheet& a, const orvan::ChartSheet& b) {
    for (std::size_t p = 0; p < a.palaces.size(); ++p) {
        const auto x = a.palaces[p].Lines();
        const auto y = b.palaces[p].Lines();
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end())) return false;
    }
    return a.yinYangLabel == b.yinYangLabel && a.destinyElement == b.destinyElement && a.bureau == b.bureau &&
           a.smallLimits == b.smallLimits && a.lifePalacePos == b.lifePalacePos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvan::fuzz::FuzzInput fields(data, size);
    orvan::ChartInput input;
    for (std::string* field : {&input.sex, &input.lunarDay, &input.lunarMonth, &input.yearStem, &input.yearBranch,
                               &input.hour})
        *field = std::string(fields.Text());
    orvan::reading::LayerInput extra;
    extra.viewingYear = fields.Int();
    if (const int birth = fields.Int(); birth % 2 == 0) extra.birthYear = birth / 2;
    const int y = fields.Int(), m = fields.Int(), d = fields.Int();
    if (y != 0) extra.solarDate = orvan::reading::SolarDate{y, m, d};
    const int clock = fields.Int();
    if (clock != 0) extra.clockTime = orvan::reading::ClockTime{clock / 100, clock % 100};
    const int flags = fields.Int();
    extra.dayPillarIsNextDay = (flags & 1) != 0;
    extra.leapMonth = (flags & 2) != 0;
    extra.brightness = static_cast<orvan::reading::BrightnessTable>((flags >> 2 & 0x7fff) % 4);
    if (const int scope = (flags >> 17 & 0x3fff) % 3; scope != 0)
        extra.patterns = scope == 1 ? orvan::reading::PatternScope::Confirmed : orvan::reading::PatternScope::All;
    // Odd viewing years ask for the decade's stars, so the corpus keeps its byte layout.
    extra.decadeStars = extra.viewingYear % 2 != 0;

    orvan::ChartSheet sheet, copy;
    const orvan::ChartResult result = orvan::BuildChart(input, sheet);
    orvan::BuildChart(input, copy);
    orvan::reading::Layers layers;
    orvan::reading::ReadLayers(input, sheet, extra, layers);
    ORVAN_FUZZ_CHECK(SameLines(sheet, copy));
    std::string json;
    orvan::cli::AppendChartJsonWithLayers(json, result, sheet, &layers);
    ORVAN_FUZZ_CHECK(!json.empty() && json.front() == '{' && json.back() == '}');
    ORVAN_FUZZ_CHECK((json.find(R"(,"patterns":[)") != std::string::npos) ==
                     (extra.patterns.has_value() && result == orvan::ChartResult::Accepted));
    ORVAN_FUZZ_CHECK(!layers.decade.stars || (extra.decadeStars && layers.decade.number != 0));
    ORVAN_FUZZ_CHECK((json.find("DaiVanLocTon") != std::string::npos) ==
                     (layers.decade.stars.has_value() && result == orvan::ChartResult::Accepted));
    if (result == orvan::ChartResult::Accepted) orvan::cli::LayerExtras(layers, sheet, nullptr);

    // The rest of the bytes as the layer options' values, as a user would type them.
    const std::string viewing(fields.Text()), birth(fields.Text()), table(fields.Text());
    const std::vector<std::string_view> args{"--format", "json", "--layers", "--viewing-year", viewing,
                                             "--birth-year", birth, "--brightness", table};
    std::istringstream in;
    std::ostringstream out, err;
    const int status = orvan::cli::RunChart(args, {in, out, err});
    ORVAN_FUZZ_CHECK(status == 0 || status == 2);
    ORVAN_FUZZ_CHECK((status == 2) == !err.str().empty());

    // Both drawings of the chart in both views, the last bytes as the name: the hour and
    // the name are shown as typed, whatever they hold.
    input.name = std::string(fields.Text());
    if (result == orvan::ChartResult::Accepted) {
        for (const orvan::draw::TextConverter convert : {orvan::draw::TextConverter{}, &orvan::reading::ToVietnamese}) {
            const orvan::draw::ChartExtras extras = orvan::cli::LayerExtras(layers, sheet, convert);
            const std::string text = orvan::draw::RenderChartText(sheet, input, convert, &extras);
            ORVAN_FUZZ_CHECK(!text.empty() && text.back() == '\n');
            const std::string svg = orvan::draw::RenderChartSvg(sheet, input, convert, &extras);
            ORVAN_FUZZ_CHECK(svg.starts_with("<?xml") && svg.ends_with("</svg>\n"));
        }
        orvan::cast::Cast cast;
        cast.input = input;
        cast.sheet = sheet;
        cast.extra = extra;
        cast.hasLayers = true;
        cast.layers = layers;
        for (const orvan::cast::TextConverter convert : {orvan::cast::TextConverter{}, &orvan::reading::ToVietnamese}) {
            std::string sheetText;
            orvan::cast::AppendChartMarkdown(sheetText, cast, convert);
            ORVAN_FUZZ_CHECK(sheetText.starts_with("# Chart: ") && sheetText.ends_with("\n"));
            ORVAN_FUZZ_CHECK(sheetText.find("\n# ") == std::string::npos);  // one title, whatever the name holds
            // No markup but the sheet's own: emphasis, link, table and tag marks are escaped.
            for (std::size_t i = 0; i < sheetText.size(); ++i)
                if (std::string_view("*_[]<>|").find(sheetText[i]) != std::string_view::npos)
                    ORVAN_FUZZ_CHECK(i > 0 && sheetText[i - 1] == '\\');
            // The sheet written inside a JSON string is the sheet escaped, or nothing when it
            // is not UTF-8.
            std::string inJson = "x";
            const bool utf8 = orvan::cast::AppendChartMarkdownInJson(inJson, cast, convert);
            ORVAN_FUZZ_CHECK(utf8 == orvan::IsUtf8(sheetText));
            std::string escaped = "x";
            if (utf8) orvan::cast::AppendJsonString(escaped, sheetText);
            ORVAN_FUZZ_CHECK(utf8 ? '"' + inJson.substr(1) + '"' == escaped.substr(1) : inJson == "x");
        }
    }
    return 0;
}
