// orvan-cli timeline: the whole life of a chart, its years as the viewing-year layer reads
// them, and its refusals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using clitest::RunCommand;
using Json = nlohmann::json;

const std::vector<std::string_view> kPerson = {"--stem", "At", "--branch", "Hoi", "--day", "21",
                                               "--month", "4", "--hour", "19h45", "--birth-year", "1995"};

std::vector<std::string_view> With(std::vector<std::string_view> more) {
    std::vector<std::string_view> args = kPerson;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(TimelineCommand, YearsAreTheViewingYearLayers) {
    const auto r = RunCommand(RunTimeline, With({"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const Json t = Json::parse(r.out);
    ASSERT_EQ(t["years"].size(), 100u);
    EXPECT_EQ(t["decades"].size(), 10u);
    for (int year : {1995, 2026, 2094}) {
        const std::string y = std::to_string(year);
        const auto chart = RunCommand(RunChart, With({"--format", "json", "--layers", "--viewing-year", y}));
        const Json v = Json::parse(chart.out)["layers"]["viewingYear"];
        const Json& row = t["years"][static_cast<std::size_t>(year - 1995)];
        EXPECT_EQ(row["year"], year);
        for (const char* key : {"stem", "branch", "age", "decadePalace", "smallLimitPalace"}) EXPECT_EQ(row[key], v[key]) << y << key;
        EXPECT_EQ(row["yearPalace"], v["smallLimitPalace"]);
        ASSERT_EQ(row["transformations"].size(), v["transformations"].size());
        for (std::size_t i = 0; i < v["transformations"].size(); ++i)
            EXPECT_EQ(row["transformations"][i]["palace"], v["transformations"][i]["palace"]);
    }
    const auto some = RunCommand(RunTimeline, With({"--format", "json", "--from", "2026", "--to", "2027",
                                                    "--year-palace", "year-branch"}));
    const Json s = Json::parse(some.out);
    ASSERT_EQ(s["years"].size(), 2u);
    EXPECT_EQ(s["years"][0]["yearPalace"], 5);  // Ngo
    const auto text = RunCommand(RunTimeline, With({"--from", "2026", "--to", "2026"}));
    EXPECT_NE(text.out.find("  3\tTy\t23-32\tTan\tHoaLoc CuMon (Hoi), "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  2026\tBinh Ngo\t32\tTy\tNgo\tNgo\tHoaLoc ThienDong (Mao), "), std::string::npos);
}

// batch --timeline writes, after each chart's layers, what the command writes for the line.
TEST(TimelineCommand, BatchAddsEachLinesTimeline) {
    const auto line = RunCommand(RunBatch, {"--layers", "--timeline"},
                                 R"({"date":"1995-05-20","time":"19:45","place":"Hà Nội"})"
                                 "\n"
                                 R"({"yearStem":"Giap","yearBranch":"Ti"})"
                                 "\n");
    ASSERT_EQ(line.status, 0) << line.err;
    const std::size_t end = line.out.find('\n');
    const Json first = Json::parse(line.out.substr(0, end));
    const auto alone = RunCommand(RunTimeline, {"--format", "json", "--date", "1995-05-20", "--time", "19:45", "--place", "Hà Nội"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(first["timeline"], Json::parse(alone.out));
    EXPECT_NE(line.out.find(R"("timeline":null})", end), std::string::npos) << "no birth year: no timeline";
    EXPECT_EQ(RunCommand(RunBatch, {"--timeline"}).status, 2);
}

TEST(TimelineCommand, Refusals) {
    struct Case { std::vector<std::string_view> args; int status; std::string_view err; };
    const Case kCases[] = {
        {{"--stem", "At", "--branch", "Hoi"}, 2, "the timeline needs the birth year"},
        {With({"--year-palace", "thai-tue"}), 2, "unknown year palace 'thai-tue' (small-limit or year-branch)"},
        {With({"--from", "0"}), 2, "--from '0' is not a year from 1 to 9999"},
        {With({"--format", "svg"}), 2, "unknown format 'svg'"},
        {{"--stem", "At", "--branch", "Hoi", "--birth-year", "1996"}, 2, "birth year 1996 is Binh Ti, not At Hoi"},
        {{"--stem", "At", "--branch", "Hoi", "--day", "31", "--birth-year", "1995"}, 2, "--day: "},
        {{"--stem", "At", "--branch", "Ti"}, 1, "Can Chi Ko Ha.p\n"},
    };
    for (const Case& c : kCases) {
        const auto r = RunCommand(RunTimeline, c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace orvan::cli
