#include "cli/options.h"

#include <gtest/gtest.h>

#include <array>

namespace orvan::cli {
namespace {

constexpr std::array<OptionDef, 3> kDefs{{
    {"name", "N", "a value"},
    {"format", "F", "another value"},
    {"carry-sheet", "", "a flag"},
}};

struct ParseCase {
    std::vector<std::string_view> args;
    std::string_view error = "";   // empty when the parse succeeds
    std::string_view name = "-";   // expected value of --name, "-" when absent
    bool flag = false;
    bool help = false;
};

const ParseCase kCases[] = {
    {{}, "", "-"},
    {{"--name", "Lan"}, "", "Lan"},
    {{"--name=Lan"}, "", "Lan"},
    {{"--name="}, "", ""},
    {{"--name", ""}, "", ""},
    {{"--name", "-x"}, "", "-x"},                       // a value may start with a dash
    {{"--name", "a", "--name", "b"}, "", "b"},          // the last one wins
    {{"--name", "a=b"}, "", "a=b"},
    {{"--carry-sheet"}, "", "-", true},
    {{"--help", "--name", "x"}, "", "x", false, true},
    {{"-h"}, "", "-", false, true},
    {{"--nam", "x"}, "unknown option '--nam'"},
    {{"--Name", "x"}, "unknown option '--Name'"},
    {{"--name"}, "option '--name' needs a value"},
    {{"--carry-sheet=yes"}, "option '--carry-sheet' takes no value"},
    {{"chart"}, "unexpected argument 'chart'"},
    {{"--"}, "unexpected argument '--'"},
    {{"-n", "x"}, "unexpected argument '-n'"},
};

TEST(ParseArgs, ValuesFlagsAndErrors) {
    for (const ParseCase& c : kCases) {
        std::string joined;
        for (std::string_view a : c.args) joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const auto parsed = ParseArgs(c.args, kDefs, error);
        if (!c.error.empty()) {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_EQ(parsed->help, c.help);
        EXPECT_EQ(parsed->Has("carry-sheet"), c.flag);
        const auto name = parsed->Get("name");
        if (c.name == "-")
            EXPECT_FALSE(name.has_value());
        else
            EXPECT_EQ(name.value_or("<absent>"), c.name);
    }
}

TEST(FormatOptions, ListsEveryOptionAndHelp) {
    const std::string text = FormatOptions(kDefs);
    EXPECT_NE(text.find("  --name N"), std::string::npos);
    EXPECT_NE(text.find("  --carry-sheet  "), std::string::npos);
    EXPECT_NE(text.find("  --help"), std::string::npos);
}

}  // namespace
}  // namespace orvan::cli
