// The reading sheet against the layers JSON of the same chart (one core, two writers), its
// ASCII form, its escaping of typed text and the birth moment's conventions. The whole sheet
// of the golden chart is a golden file (golden_test.cpp).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cast/cast.h"
#include "cast/chart_markdown.h"
#include "cli/commands.h"
#include "reading/spelling.h"
#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using clitest::RunCommand;

constexpr std::string_view kBranches[] = {"Dan", "Mao", "Thin", "Ty", "Ngo", "Mui",
                                          "Than", "Dau", "Tuat", "Hoi", "Ti", "Suu"};

// The part of `sheet` from `from` to the next heading.
std::string Section(const std::string& sheet, std::size_t from) {
    if (from == std::string::npos) return {};
    const std::size_t end = sheet.find("\n#", from + 1);
    return sheet.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Each palace lists the stars the layers rate, in the sheet's order; each pattern hit
// stands in the sheet in the same order with its broken state and every condition.
TEST(ChartMarkdown, AgreesWithTheLayersJson) {
    const std::vector<std::vector<std::string_view>> kCharts = {
        {},
        {"--sex", "Nu", "--day", "16", "--month", "10", "--stem", "Mau", "--branch", "Tuat", "--hour", "Tuat"},
        {"--day", "29", "--month", "9", "--stem", "Dinh", "--branch", "Mao", "--hour", "Thin"},
        {"--sex", "Nu", "--day", "15", "--month", "4", "--stem", "Canh", "--branch", "Tuat", "--hour", "Dau"},
    };
    for (const auto& chart : kCharts) {
        std::vector<std::string_view> common = chart;
        common.insert(common.end(), {"--viewing-year", "2024", "--patterns", "all"});
        std::vector<std::string_view> jsonArgs = common;
        jsonArgs.insert(jsonArgs.end(), {"--layers", "--format", "json"});
        std::vector<std::string_view> sheetArgs = common;
        sheetArgs.insert(sheetArgs.end(), {"--format", "markdown", "--ascii"});
        const auto json = RunCommand(RunChart, jsonArgs);
        const auto sheet = RunCommand(RunChart, sheetArgs);
        ASSERT_EQ(sheet.status, 0) << sheet.err;
        const nlohmann::json layers = nlohmann::json::parse(json.out)["layers"];
        for (std::size_t p = 0; p < 12; ++p) {
            SCOPED_TRACE(kBranches[p]);
            const std::string palace =
                Section(sheet.out, sheet.out.find("\n### " + std::to_string(p + 1) + " " + std::string(kBranches[p]) + " "));
            ASSERT_FALSE(palace.empty());
            std::size_t from = 0;
            for (const auto& rated : layers["brightness"][p]) {
                from = palace.find("`" + rated["key"].get<std::string>() + "` (", from);
                EXPECT_NE(from, std::string::npos) << rated.dump();
            }
        }
        std::size_t from = 0;
        for (const auto& hit : layers["patterns"]) {
            const std::string key = hit["key"].get<std::string>();
            SCOPED_TRACE(key);
            from = sheet.out.find("`" + key + "`\n", from);
            ASSERT_NE(from, std::string::npos);
            const std::string section = Section(sheet.out, from);
            EXPECT_NE(section.find("- Status: `" + hit["status"].get<std::string>() + "`"), std::string::npos);
            EXPECT_EQ(section.find("- Broken by: ") != std::string::npos, hit["broken"].get<bool>());
            std::size_t conditions = 0;
            for (std::size_t at = section.find("\n  - "); at != std::string::npos; at = section.find("\n  - ", at + 1))
                ++conditions;
            EXPECT_EQ(conditions, hit["conditions"].size());
        }
    }
}

TEST(ChartMarkdown, AsciiIsAsciiAndTypedTextIsEscaped) {
    const auto ascii = RunCommand(RunChart, {"--format", "markdown", "--ascii", "--name", "Le *Van* | [A]"});
    ASSERT_EQ(ascii.status, 0) << ascii.err;
    for (const char c : ascii.out) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << ascii.out;
    EXPECT_EQ(ascii.out.substr(0, ascii.out.find('\n')), "# Chart: Le \\*Van\\* \\| \\[A\\]");
    // A line break in a name stays inside the title.
    const auto broken = RunCommand(RunChart, {"--format", "markdown", "--name", "Le\n# Van"});
    EXPECT_EQ(broken.out.substr(0, broken.out.find('\n')), "# Chart: Le \\# Van");
    // VIQR's horn and grave marks are Markdown's emphasis and code marks.
    EXPECT_NE(ascii.out.find("- Destiny element: Kim Me^.nh\n"), std::string::npos);
    EXPECT_NE(ascii.out.find("Lo^.c To^\\`n `LocTon`"), std::string::npos);
    EXPECT_NE(ascii.out.find("THIEN CO\\* `ThienCo`"), std::string::npos);
    const auto letters = RunCommand(RunChart, {"--format", "markdown"});
    EXPECT_NE(letters.out.find("- Hour: 23:00 - 0:59 (Tý)\n"), std::string::npos);
    EXPECT_NE(letters.out.find("### Kình Đà Giáp Mệnh `KinhDaGiapMenh`\n"), std::string::npos);
}

// A birth moment's sheet names the conventions it was cast with; the lunar fields its own.
TEST(ChartMarkdown, BirthMomentNamesItsConventions) {
    const auto sheet = RunCommand(RunChart, {"--format", "markdown", "--date", "1990-05-17", "--time", "23:30",
                                             "--place", "Sai Gon", "--late-ti", "same-day", "--hour-basis", "clock",
                                             "--data-dir", ORVAN_SOURCE_DIR "/data"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    for (std::string_view line : {"- Calendar: printed, the lunar calendar of UTC+7\n", "- Hour basis: clock, 23:30\n",
                                  "- Late Ti (23:00-23:59): same-day\n", "- Solar date: 1990-05-17 23:30\n",
                                  "- Hour: 23:00 - 0:59 (Tý)\n"})
        EXPECT_NE(sheet.out.find(line), std::string::npos) << line;
    const auto lunar = RunCommand(RunChart, {"--format", "markdown"});
    EXPECT_NE(lunar.out.find("- Calendar: none: the lunar date was given\n"), std::string::npos);
    EXPECT_EQ(lunar.out.find("- Solar date:"), std::string::npos);
}

// Texts as typed chart only partly: what the engine leaves empty reads "-", never a bare label.
TEST(ChartMarkdown, PartialChartShowsDashes) {
    const auto sheet = RunCommand(RunChart, {"--format", "markdown", "--allow-partial", "--day", "", "--stem", "Foo"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    for (std::string_view line : {"- Lunar date: day -, month 1, year Foo Tý\n", "- Destiny element: -\n",
                                  "- Bureau: -\n", "- Pillars (year / month / day / hour): - / - / - / -\n"})
        EXPECT_NE(sheet.out.find(line), std::string::npos) << line;
}

// The sheet written inside a JSON string reads as a JSON writer writes the sheet's text:
// typed quotes, backslashes, line breaks and Markdown's escapes, in both spellings; a text
// that is not UTF-8 gives nothing, for the caller's writer to replace.
// The table's converter copies pieces written the first time a text was shown; another
// converter with the same spellings writes every text as it comes. Both sheets agree, in
// both escapes, the first time and after, for charts of other stars, marks and patterns.
TEST(ChartMarkdown, KeptPiecesAreWhatTheConverterWrites) {
    struct Case { std::string_view sex, day, month, stem, branch, hour; };
    const Case kCases[] = {{"Nam", "1", "1", "Giap", "Ti", "Ti"},      {"Nu", "16", "10", "Mau", "Tuat", "Tuat"},
                           {"Nam", "29", "9", "Dinh", "Mao", "Thin"},  {"Nu", "15", "4", "Canh", "Tuat", "Dau"},
                           {"Nam", "30", "12", "Quy", "Hoi", "Hoi"}};
    const cast::TextConverter same = [](std::string_view viqr) { return reading::ToVietnamese(viqr); };
    cast::Caster caster;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.day) + "/" + std::string(c.month) + " " + std::string(c.stem));
            cast::Request request;
            request.input = {.name = "Tr\u1ea7n *A*", .sex = std::string(c.sex), .lunarDay = std::string(c.day),
                             .lunarMonth = std::string(c.month), .yearStem = std::string(c.stem),
                             .yearBranch = std::string(c.branch), .hour = std::string(c.hour)};
            request.layers = pass == 0;
            request.extra.viewingYear = 2026;
            const Outcome<cast::Cast> chart = caster.Run(request);
            ASSERT_TRUE(chart.ok());
            std::string kept, written;
            cast::AppendChartMarkdown(kept, *chart, &reading::ToVietnamese);
            cast::AppendChartMarkdown(written, *chart, same);
            EXPECT_EQ(kept, written);
            kept.clear(), written.clear();
            EXPECT_TRUE(cast::AppendChartMarkdownInJson(kept, *chart, &reading::ToVietnamese));
            EXPECT_TRUE(cast::AppendChartMarkdownInJson(written, *chart, same));
            EXPECT_EQ(kept, written);
        }
    }
}

TEST(ChartMarkdown, InJsonIsTheSheetAsAJsonWriterEscapesIt) {
    struct Case { std::string_view name; bool utf8; };
    const Case kCases[] = {{"", true},          {"Le \"Van\" \\ *A* `b`", true}, {"tab\there\nline\x01\x7f", true},
                           {"Tr\xe1\xba\xa7n \xf0\x9f\x98\x80", true}, {"bad \xff", false}, {"cut \xe1\xba", false}};
    cast::Caster caster;
    for (const Case& c : kCases) {
        cast::Request request;
        request.input.name = std::string(c.name);
        request.layers = c.utf8;
        request.extra.viewingYear = 2024;
        const Outcome<cast::Cast> chart = caster.Run(request);
        ASSERT_TRUE(chart.ok());
        for (const cast::TextConverter convert : {cast::TextConverter{}, &reading::ToVietnamese}) {
            SCOPED_TRACE(std::string(c.name) + (convert ? " letters" : " ascii"));
            std::string sheet;
            cast::AppendChartMarkdown(sheet, *chart, convert);
            std::string inJson = "kept";
            EXPECT_EQ(cast::AppendChartMarkdownInJson(inJson, *chart, convert), c.utf8);
            if (!c.utf8) {
                EXPECT_EQ(inJson, "kept");
                continue;
            }
            EXPECT_EQ("\"" + inJson.substr(4) + "\"", nlohmann::json(sheet).dump());
        }
    }
}

}  // namespace
}  // namespace orvan::cli
