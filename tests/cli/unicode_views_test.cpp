// Vietnamese letters in every view of the command line: over charts of every stem and
// branch pair, each engine text is shown as its reviewed row, whatever its spaces, so a
// star reads the same in every palace; the VIQR views keep the engine's bytes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "chart/chart_sheet.h"
#include "cli/chart_json.h"
#include "cli/chart_svg.h"
#include "cli/chart_text.h"
#include "cli/layers_view.h"
#include "reading/layers.h"
#include "reading/spelling.h"

namespace orvan::cli {
namespace {

// 300 charts: each valid stem and branch pair five times, with days, months, hours and
// sexes spread so that every palace of every rule family is reached.
std::vector<ChartInput> SpreadInputs() {
    std::vector<ChartInput> inputs;
    for (int i = 0; i < 300; ++i) {
        const int pair = i % 60;
        ChartInput in;
        in.yearStem = std::string(Name(static_cast<Stem>(pair % 10)));
        in.yearBranch = std::string(Name(static_cast<Branch>(pair % 12)));
        in.lunarDay = std::to_string(1 + (i * 7) % 30);
        in.lunarMonth = std::to_string(1 + (i * 5) % 12);
        in.hour = std::string(kHourItems[static_cast<std::size_t>((i * 11) % 12)]);
        in.sex = i % 2 == 0 ? "Nam" : "Nu";
        inputs.push_back(std::move(in));
    }
    return inputs;
}

struct Cast {
    ChartInput input;
    ChartSheet sheet;
    reading::Layers layers;
};

std::vector<Cast> CastAll() {
    std::vector<Cast> casts;
    for (const ChartInput& in : SpreadInputs()) {
        Cast c{in, {}, {}};
        EXPECT_EQ(BuildChart(c.input, c.sheet), ChartResult::Accepted);
        reading::LayerInput extra;
        extra.viewingYear = 2026;
        reading::ReadLayers(c.input, c.sheet, extra, c.layers);
        casts.push_back(std::move(c));
    }
    return casts;
}

// `shown` is `viqr` with its text replaced by the reviewed row and its spaces kept.
void ExpectReviewed(std::string_view viqr, std::string_view shown) {
    const std::size_t first = viqr.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        EXPECT_EQ(shown, viqr);
        return;
    }
    const std::size_t last = viqr.find_last_not_of(' ');
    const reading::SpellingRow* row = reading::FindSpelling(viqr.substr(first, last + 1 - first));
    ASSERT_NE(row, nullptr) << "no reviewed row for '" << viqr << "'";
    EXPECT_EQ(shown, std::string(first, ' ') + std::string(row->vietnamese) + std::string(viqr.size() - 1 - last, ' '))
        << viqr;
}

// Every shown text of the two objects against the engine's text at the same place.
void ExpectJsonReviewed(const nlohmann::json& viqr, const nlohmann::json& shown) {
    for (const char* key : {"yinYangLabel", "destinyElement", "bureau"})
        ExpectReviewed(viqr[key].get<std::string>(), shown[key].get<std::string>());
    for (const auto& [branch, limit] : viqr["smallLimits"].items())
        ExpectReviewed(limit.get<std::string>(), shown["smallLimits"][branch].get<std::string>());
    for (const auto& [branch, lines] : viqr["palaces"].items()) {
        ASSERT_EQ(lines.size(), shown["palaces"][branch].size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            ExpectReviewed(lines[i].get<std::string>(), shown["palaces"][branch][i].get<std::string>());
    }
}

TEST(UnicodeViews, JsonShowsEveryEngineTextAsItsReviewedRow) {
    for (const Cast& c : CastAll()) {
        SCOPED_TRACE(c.input.yearStem + " " + c.input.yearBranch + " day " + c.input.lunarDay);
        std::string plain, plainShown, layered, layeredShown;
        AppendChartJson(plain, ChartResult::Accepted, c.sheet);
        AppendChartJson(plainShown, ChartResult::Accepted, c.sheet, &reading::ToVietnamese);
        AppendChartJsonWithLayers(layered, ChartResult::Accepted, c.sheet, &c.layers);
        AppendChartJsonWithLayers(layeredShown, ChartResult::Accepted, c.sheet, &c.layers, &reading::ToVietnamese);
        const nlohmann::json viqr = nlohmann::json::parse(plain);
        ExpectJsonReviewed(viqr, nlohmann::json::parse(plainShown));
        ExpectJsonReviewed(viqr, nlohmann::json::parse(layeredShown));
        // Without letters the layers change nothing of the engine's texts.
        nlohmann::json withoutLayers = nlohmann::json::parse(layered);
        withoutLayers.erase("layers");
        EXPECT_EQ(withoutLayers, viqr);
    }
}

// Where a VIQR mark stands right after a letter, or the stroked D, in a text that should
// be Vietnamese letters; npos when none does.
std::size_t ViqrLeft(std::string_view text) {
    constexpr std::string_view kMarks = "^*(`'?~";
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char before = text[i - 1];
        const bool afterLetter = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z');
        if (afterLetter && kMarks.find(text[i]) != std::string_view::npos) return i - 1;
        if (before == '-' && (text[i] == 'D' || text[i] == 'd')) return i - 1;
    }
    return std::string_view::npos;
}

// The texts of an SVG picture's text elements, one per line.
std::string SvgTexts(const std::string& svg) {
    std::string texts;
    for (std::size_t at = svg.find("\">"); at != std::string::npos; at = svg.find("\">", at + 1)) {
        const std::size_t end = svg.find("</text>", at);
        if (end == std::string::npos) break;
        if (svg.find('<', at) != end) continue;
        texts.append(svg, at + 2, end - at - 2);
        texts += '\n';
    }
    return texts;
}
// The engine view's captions, which the Vietnamese view words in Vietnamese.
constexpr std::string_view kEnglishCaptions[] = {"Name:", "Sex:", "Lich", "Tuoi:", "Menh:", "Cuc:"};

void ExpectAllVietnamese(const std::string& shown) {
    const std::size_t left = ViqrLeft(shown);
    EXPECT_EQ(left, std::string::npos) << "VIQR left: '" << shown.substr(left == std::string::npos ? 0 : left, 12) << "'";
    for (std::string_view caption : kEnglishCaptions) EXPECT_EQ(shown.find(caption), std::string::npos) << caption;
}

TEST(UnicodeViews, TextAndSvgShowOnlyReviewedTexts) {
    for (const Cast& c : CastAll()) {
        SCOPED_TRACE(c.input.yearStem + " " + c.input.yearBranch + " day " + c.input.lunarDay);
        const ChartExtras extras = LayerExtras(c.layers, c.sheet, &reading::ToVietnamese);
        const std::string texts[] = {
            RenderChartText(c.sheet, c.input, &reading::ToVietnamese),
            RenderChartText(c.sheet, c.input, &reading::ToVietnamese, &extras),
            SvgTexts(RenderChartSvg(c.sheet, c.input, true)),
            SvgTexts(RenderChartSvg(c.sheet, c.input, &reading::ToVietnamese, &extras)),
        };
        for (const std::string& shown : texts) ExpectAllVietnamese(shown);
        // Each line in the grid as its row, its leading spaces halved as the grid does.
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
            for (const PalaceLine& line : c.sheet.Palace(pos).Lines()) {
                if (line.text.empty()) continue;  // a blank line keeps a place in its column
                const reading::SpellingRow* row = reading::FindSpelling(line.text);
                ASSERT_NE(row, nullptr) << line.text;
                const std::string cell = "|" + std::string(ScaledLead(line.lead), ' ') + std::string(row->vietnamese);
                const std::string atEdge = "\n" + cell.substr(1);
                EXPECT_TRUE(texts[0].find(cell) != std::string::npos || texts[0].find(atEdge) != std::string::npos)
                    << line.text;
            }
    }
}

}  // namespace
}  // namespace orvan::cli
