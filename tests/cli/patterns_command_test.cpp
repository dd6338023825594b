// orvan-cli chart and batch with --patterns: the option's errors, the line key, and that
// the key is absent unless asked for.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using clitest::RunCommand;

TEST(PatternsCommand, BadScopesAreUsageErrors) {
    struct Case { std::vector<std::string_view> args; std::string_view reason; };
    const Case kCases[] = {
        {{"--patterns", "all"}, "option '--patterns' needs --layers"},
        {{"--layers", "--patterns", "most"}, "unknown pattern scope 'most' (confirmed or all)"},
        {{"--layers", "--patterns", "Confirmed"}, "unknown pattern scope 'Confirmed' (confirmed or all)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reason);
        for (auto run : {RunChart, RunBatch}) {
            const auto r = RunCommand(run, c.args);
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.out.empty());
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        }
    }
}

TEST(PatternsCommand, ListAfterRelationsOnlyWhenAsked) {
    const std::vector<std::string_view> person = {"--format", "json", "--layers", "--viewing-year", "2024",
                                                  "--stem", "Binh", "--branch", "Dan", "--day", "23", "--month", "7"};
    const auto plain = RunCommand(RunChart, person);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("\"patterns\""), std::string::npos);
    std::vector<std::string_view> asked = person;
    asked.insert(asked.end(), {"--patterns", "confirmed"});
    const auto r = RunCommand(RunChart, asked);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t relations = r.out.find(",\"relations\":");
    const std::size_t patterns = r.out.find(",\"patterns\":[");
    ASSERT_NE(patterns, std::string::npos);
    EXPECT_LT(relations, patterns);
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "]}}\n");
    // Up to the list, the same bytes as without it.
    EXPECT_EQ(r.out.substr(0, patterns), plain.out.substr(0, plain.out.size() - 3));
}

TEST(PatternsCommand, LineKeyAsksForThemPerLine) {
    const auto r = RunCommand(RunBatch, {"--layers"},
                              R"({"yearStem":"Binh","yearBranch":"Dan","lunarDay":"23","patterns":"all"})" "\n"
                              R"({"yearStem":"Binh","yearBranch":"Dan","lunarDay":"23"})" "\n"
                              R"({"patterns":"some"})" "\n");
    std::istringstream lines(r.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_NE(first.find(",\"patterns\":["), std::string::npos) << first;
    EXPECT_EQ(second.find("\"patterns\""), std::string::npos) << second;
    EXPECT_EQ(third, R"x({"error":"line 3: unknown pattern scope 'some' (confirmed or all)"})x");
}

}  // namespace
}  // namespace orvan::cli
