#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using clitest::RunCommand;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A bad line is replaced by its error object, whatever else is on it.
struct BadLineCase { std::string line; std::string_view expected; };
const BadLineCase kBadLines[] = {
    {"{", R"({"error":"line 1: invalid JSON at column 2"})"},
    {"{\"sex\":\"Nam\",}", R"({"error":"line 1: invalid JSON at column 14"})"},
    {"{\"sex\":\"Nam\"} x", R"({"error":"line 1: invalid JSON at column 15"})"},
    {"[]", R"({"error":"line 1: not a JSON object"})"},
    {"\"Giap\"", R"({"error":"line 1: not a JSON object"})"},
    {"7", R"({"error":"line 1: not a JSON object"})"},
    {"null", R"({"error":"line 1: not a JSON object"})"},
    {R"({"lunarDay":1})", R"({"error":"line 1: value of \"lunarDay\" is not a string"})"},
    {R"({"sex":null})", R"({"error":"line 1: value of \"sex\" is not a string"})"},
    {R"({"hour":true})", R"({"error":"line 1: value of \"hour\" is not a string"})"},
    {R"({"name":["a"]})", R"({"error":"line 1: value of \"name\" is not a string"})"},
    {R"({"name":{"a":"b"}})", R"({"error":"line 1: value of \"name\" is not a string"})"},
    {R"({"stem":"Giap"})", R"({"error":"line 1: unknown key \"stem\""})"},
    {R"({"Sex":"Nam"})", R"({"error":"line 1: unknown key \"Sex\""})"},
    {R"({"a\"b\\":"x"})", R"({"error":"line 1: unknown key \"a\\\"b\\\\\""})"},
    {"{\"name\":\"\xC3\x28\"}", R"({"error":"line 1: invalid UTF-8 at column 11"})"},
    {"{\"name\":\"\xED\xA0\x80\"}", R"({"error":"line 1: invalid UTF-8 at column 11"})"},  // a surrogate
};

TEST(BatchCommand, BadLinesBecomeErrorObjects) {
    for (const BadLineCase& c : kBadLines) {
        SCOPED_TRACE(c.line);
        const auto r = RunCommand(RunBatch, {}, c.line + "\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, std::string(c.expected) + "\n");
        // Every error line is itself valid JSON.
        EXPECT_TRUE(nlohmann::json::accept(SplitLines(r.out).front()));
    }
}

// Each line is checked as chart checks it (with or without --strict): a field that would
// chart only partly is a bad line, typed names chart under the engine's; with
// --allow-partial the same lines chart as typed.
struct StrictCase { std::string line; std::string_view error; std::string_view same; };
const StrictCase kStrictLines[] = {
    {R"({"lunarDay":"31"})", R"({"error":"line 1: lunar day \"31\": not a number from 1 to 30"})", ""},
    {R"({"lunarMonth":"ab"})", R"({"error":"line 1: lunar month \"ab\": not a number from 1 to 12"})", ""},
    {R"({"yearStem":"Kim","yearBranch":"Dan"})",
     R"({"error":"line 1: year stem \"Kim\": not one of Giap At Binh Dinh Mau Ky Canh Tan Nham Qui"})", ""},
    {R"({"hour":"noon"})",
     R"j({"error":"line 1: hour \"noon\": not a clock time such as 7:30 or 19h45, or a text naming a branch (Ti ... Hoi)"})j",
     ""},
    {R"({"sex":""})", R"({"error":"line 1: sex \"\": not Nam or Nu"})", ""},
    {R"({"yearStem":"giáp","yearBranch":"TÝ","sex":"nam","hour":"0:10"})", "",
     R"({"yearStem":"Giap","yearBranch":"Ti","sex":"Nam","hour":"Ti"})"},
    {R"({"yearStem":"Ất","yearBranch":"Tị","hour":"9h30"})", "", R"({"yearStem":"At","yearBranch":"Ty","hour":"Ty"})"},
    {"{}", "", "{}"},
};

TEST(BatchCommand, StrictRefusesPartialFields) {
    for (const StrictCase& c : kStrictLines) {
        SCOPED_TRACE(c.line);
        const auto strict = RunCommand(RunBatch, {"--strict"}, c.line + "\n");
        const auto plain = RunCommand(RunBatch, {}, c.line + "\n");
        const auto exact = RunCommand(RunBatch, {"--allow-partial"}, c.line + "\n");
        EXPECT_EQ(plain.out, strict.out);
        if (!c.error.empty()) {
            EXPECT_EQ(strict.status, 2);
            EXPECT_EQ(strict.out, std::string(c.error) + "\n");
            EXPECT_EQ(exact.status, 0) << "with --allow-partial the line charts as typed";
            continue;
        }
        EXPECT_EQ(strict.status, 0);
        EXPECT_EQ(strict.out, RunCommand(RunBatch, {"--allow-partial"}, std::string(c.same) + "\n").out);
    }
    // The other lines still run.
    const auto r = RunCommand(RunBatch, {"--strict"}, "{\"lunarDay\":\"31\"}\n{}\n");
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with(R"({"result":"Accepted")"));
}

TEST(BatchCommand, GoodLinesAroundBadOnesAreStillCharted) {
    const std::string input = "{}\n\n{oops}\r\n\r\n{\"sex\":\"Nu\"}\r\n{\"hour\":1}";
    const auto r = RunCommand(RunBatch, {}, input);
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["result"], "Accepted");
    // Empty lines are skipped but counted, and a CR before the newline is not part of the line.
    EXPECT_EQ(lines[1], R"({"error":"line 3: invalid JSON at column 2"})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["yinYangLabel"], "Duong Nu");
    EXPECT_EQ(lines[3], R"({"error":"line 6: value of \"hour\" is not a string"})");
}

// Lines of blanks only are skipped as empty ones are; a NUL never ends a line unseen.
TEST(BatchCommand, BlankLinesAndNulBytes) {
    using namespace std::string_literals;
    const auto r = RunCommand(RunBatch, {}, " \t \n{}\0{\"sex\":\"Nu\"}\n\t\r\n{\"sex\":\"Nu\"\0}"s);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(SplitLines(r.out), (std::vector<std::string>{R"({"error":"line 2: NUL byte at column 3"})",
                                                           R"({"error":"line 4: NUL byte at column 12"})"}));
    EXPECT_EQ(RunCommand(RunBatch, {}, "   \n\t\n \r\n").status, 0);
}

TEST(BatchCommand, OnlyEmptyInputOrGoodLinesExitZero) {
    EXPECT_EQ(RunCommand(RunBatch, {}, "").status, 0);
    EXPECT_EQ(RunCommand(RunBatch, {}, "\n\n").out, "");
    // A rejected chart is a result, not a bad line.
    const auto r = RunCommand(RunBatch, {}, R"({"yearStem":"Giap","yearBranch":"Suu"})");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["result"], "Rejected");
}

TEST(BatchCommand, OutputKeysStandInOrder) {
    const auto r = RunCommand(RunBatch, {}, "{}\n{\"yearBranch\":\"Suu\"}\n");
    for (const std::string& line : SplitLines(r.out)) {
        const auto object = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (const auto& item : object.items()) keys.push_back(item.key());
        std::vector<std::string> expected = {"result", "yinYangLabel", "destinyElement", "bureau",
                                             "lifePalacePos", "smallLimits", "palaces"};
        if (object["result"] == "Rejected") expected.insert(expected.begin() + 1, "message");
        EXPECT_EQ(keys, expected);
        const std::vector<std::string> ring = {"Dan", "Mao", "Thin", "Ty",   "Ngo", "Mui",
                                               "Than", "Dau", "Tuat", "Hoi", "Ti",  "Suu"};
        for (const char* group : {"smallLimits", "palaces"}) {
            std::vector<std::string> branches;
            for (const auto& item : object[group].items()) branches.push_back(item.key());
            EXPECT_EQ(branches, ring) << group;
        }
        EXPECT_TRUE(object["lifePalacePos"].is_number_integer());
        // Compact: the writer puts no blank between tokens.
        EXPECT_EQ(line, object.dump());
    }
}

TEST(BatchCommand, FreshSheetUnlessCarried) {
    // A chart, then a rejected pair: a fresh sheet shows nothing, a carried one the chart.
    const std::string input = "{}\n{\"yearStem\":\"At\",\"yearBranch\":\"Ti\"}\n";
    const auto fresh = SplitLines(RunCommand(RunBatch, {}, input).out);
    const auto carried = SplitLines(RunCommand(RunBatch, {"--carry-sheet"}, input).out);
    ASSERT_EQ(fresh.size(), 2u);
    ASSERT_EQ(carried.size(), 2u);
    const auto first = nlohmann::json::parse(carried[0]);
    const auto keptFresh = nlohmann::json::parse(fresh[1]);
    const auto keptCarried = nlohmann::json::parse(carried[1]);
    EXPECT_EQ(keptFresh["yinYangLabel"], "");
    EXPECT_EQ(keptFresh["lifePalacePos"], 0);
    EXPECT_EQ(keptFresh["palaces"]["Dan"], nlohmann::json::array());
    EXPECT_EQ(keptCarried["result"], "Rejected");
    for (const char* key : {"yinYangLabel", "destinyElement", "bureau", "lifePalacePos",
                            "smallLimits", "palaces"})
        EXPECT_EQ(keptCarried[key], first[key]) << key;
}

TEST(BatchCommand, UsageErrorsAndHelp) {
    const auto unknown = RunCommand(RunBatch, {"--carry"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "orvan-cli batch: unknown option '--carry' (try 'orvan-cli batch --help')\n");
    const auto help = RunCommand(RunBatch, {"--help"}, "{}\n");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--carry-sheet"), std::string::npos);
    EXPECT_EQ(help.out.find("\"result\""), std::string::npos);  // --help charts nothing
}

TEST(BatchCommand, OverlongLineIsRefusedAndTheNextStillRuns) {
    const std::string input = "{\"name\":\"" + std::string(3 << 20, 'x') + "\"}\n{}\n";
    const auto r = RunCommand(RunBatch, {}, input);
    EXPECT_EQ(r.status, 2);
    const auto lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"error":"line 1: line longer than 1048576 bytes"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["result"], "Accepted");
}

}  // namespace
}  // namespace orvan::cli
