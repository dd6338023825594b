#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "tests/calendar/synthetic_table.h"
#include "tests/cli/cli_run.h"

namespace orvan::cli {
namespace {

using clitest::RunCommand;
using namespace test_tables;
using namespace std::string_literals;

// A table of the printed new years 1980-2030 (2012 repeats month 4; its months start
// 2012-04-21, 2012-05-20 for the leap month, 2012-06-19) in a file of its own.
class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshTempDir(std::string("cli_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = (dir_ / "date.dat").string();
        WriteFile(file_, EncodeTable(PrintedNewYearTable()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    clitest::RunResult Run(std::vector<std::string_view> args, std::string input = {}) {
        args.push_back("--data");
        args.push_back(file_);
        return RunCommand(RunConvert, std::move(args), std::move(input));
    }

    std::filesystem::path dir_;
    std::string file_;
};

TEST_F(ConvertCommandTest, OneDate) {
    struct OutputCase { std::vector<std::string_view> args; std::string out; };
    const OutputCase kCases[] = {
        {{"--day", "22", "--month", "1", "--year", "2004"},
         "Lunar day:   1\nLunar month: 1\nYear:        Giap Than\n"},
        {{"--day=21", "--month=1", "--year=2004"},
         "Lunar day:   29\nLunar month: 12\nYear:        Qui Mui\n"},
        {{"--day", "20", "--month", "5", "--year", "2012"},
         "Lunar day:   1\nLunar month: 4 (leap month)\nYear:        Nham Thin\n"},
        {{"--day", "18", "--month", "6", "--year", "2012"},
         "Lunar day:   30\nLunar month: 4 (leap month)\nYear:        Nham Thin\n"},
        {{"--day", "19", "--month", "6", "--year", "2012"},
         "Lunar day:   1\nLunar month: 5\nYear:        Nham Thin\n"},
        {{"--day", "20", "--month", "4", "--year", "2012"},
         "Lunar day:   30\nLunar month: 3\nYear:        Nham Thin\n"},
        {{"--day", "22", "--month", "1", "--year", "2004", "--format", "json"},
         "{\"lunarDay\":\"1\",\"lunarMonth\":\"1\",\"yearStem\":\"Giap\",\"yearBranch\":\"Than\",\"leapMonth\":false}\n"},
        // The leap month repeats the number of month 4, so json marks it.
        {{"--day", "20", "--month", "5", "--year", "2012", "--format", "json"},
         "{\"lunarDay\":\"1\",\"lunarMonth\":\"4\",\"yearStem\":\"Nham\",\"yearBranch\":\"Thin\",\"leapMonth\":true}\n"},
        {{"--day", "19", "--month", "6", "--year", "2012", "--format", "json"},
         "{\"lunarDay\":\"1\",\"lunarMonth\":\"5\",\"yearStem\":\"Nham\",\"yearBranch\":\"Thin\",\"leapMonth\":false}\n"},
    };
    for (const OutputCase& c : kCases) {
        SCOPED_TRACE(c.out);
        const auto r = Run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// A date that does not exist is refused before any conversion; the window's year limits
// still only warn.
TEST_F(ConvertCommandTest, DatesThatDoNotExistAreRefused) {
    struct RefuseCase { std::vector<std::string_view> args; std::string err; };
    const RefuseCase kCases[] = {
        {{"--day", "30", "--month", "2", "--year", "2023"},
         "orvan-cli convert: --day 30: there is no 30 February 2023: February 2023 has 28 days (Gregorian calendar)\n"},
        {{"--day", "31", "--month", "6", "--year", "1990"},
         "orvan-cli convert: --day 31: there is no 31 June 1990: June 1990 has 30 days\n"},
        {{"--day", "29", "--month", "2", "--year", "1900"},
         "orvan-cli convert: --day 29: there is no 29 February 1900: February 1900 has 28 days (Gregorian calendar)\n"},
        {{"--day", "0", "--month", "2", "--year", "2004"},
         "orvan-cli convert: --day 0: there is no 0 February 2004: February 2004 has 29 days (Gregorian calendar)\n"},
        {{"--day", "1", "--month", "13", "--year", "2003"},
         "orvan-cli convert: --month 13: there is no month 13: months run from 1 to 12\n"},
        {{"--month", "0"}, "orvan-cli convert: --month 0: there is no month 0: months run from 1 to 12\n"},
    };
    for (const RefuseCase& c : kCases) {
        SCOPED_TRACE(c.err);
        const auto r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // Julian 1500 is a leap year.
    const auto leap = Run({"--day", "29", "--month", "2", "--year", "1500", "--format", "json"});
    EXPECT_EQ(leap.err.find("there is no"), std::string::npos) << leap.err;
}

TEST_F(ConvertCommandTest, BatchRefusesDatesThatDoNotExistNamingTheKey) {
    const auto r = Run({"--batch"},
                       "{\"solarDay\":30,\"solarMonth\":2,\"solarYear\":2023}\n"
                       "{\"solarDay\":22,\"solarMonth\":1,\"solarYear\":2004}\n"
                       "{\"solarMonth\":13}\n"
                       "{\"solarDay\":31,\"solarMonth\":4,\"solarYear\":2004}\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out,
              "{\"error\":\"line 1: \\\"solarDay\\\": there is no 30 February 2023: February 2023 has 28 days "
              "(Gregorian calendar)\"}\n"
              "{\"lunarDay\":\"1\",\"lunarMonth\":\"1\",\"yearStem\":\"Giap\",\"yearBranch\":\"Than\",\"leapMonth\":false}\n"
              "{\"error\":\"line 3: \\\"solarMonth\\\": there is no month 13: months run from 1 to 12\"}\n"
              "{\"error\":\"line 4: \\\"solarDay\\\": there is no 31 April 2004: April 2004 has 30 days\"}\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ConvertCommandTest, OutsideTheWindowYearsWarnsAndConverts) {
    struct WarnCase { std::vector<std::string_view> args; std::string err; std::string day; int status; };
    const WarnCase kCases[] = {
        // Past the table: the fields as the window shows them, and a failure status.
        {{"--day", "1", "--month", "1", "--year", "3000"},
         "orvan-cli convert: warning: year 3000 is outside 0..2985; converted anyway\n"
         "orvan-cli convert: the date lies outside the calendar table; no lunar date found\n", "-1", 1},
    };
    for (const WarnCase& c : kCases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string_view> args = c.args;
        args.insert(args.end(), {"--format", "json"});
        const auto r = Run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_NE(r.out.find("\"lunarDay\":\"" + c.day + "\""), std::string::npos) << r.out;
    }
}

TEST_F(ConvertCommandTest, MissingFileIsReportedOnStderr) {
    std::filesystem::remove(file_);
    const auto r = Run({"--day", "22", "--month", "1", "--year", "2004", "--format", "json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Calendar data not loaded\n" + file_ + ": No such file or directory\n");
    EXPECT_EQ(r.out.rfind("{\"lunarDay\":\"-1\",", 0), 0u) << r.out;
}

TEST_F(ConvertCommandTest, UsageErrorsAreOneLine) {
    const std::vector<std::vector<std::string_view>> kCases = {
        {"--bogus"},
        {"--day"},
        {"--day", "x"},
        {"--day", "12x"},
        {"--year", "99999999999"},
        {"--format", "xml"},
        {"2004"},
        {"--batch", "--day", "1"},
        {"--batch", "--format", "json"},
    };
    for (const auto& args : kCases) {
        SCOPED_TRACE(args.front());
        const auto r = RunCommand(RunConvert, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("orvan-cli convert: ", 0), 0u) << r.err;
    }
}

TEST_F(ConvertCommandTest, Help) {
    const auto r = RunCommand(RunConvert, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* option : {"--day", "--month", "--year", "--data", "--format", "--batch"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

// Good lines convert, bad lines say why, and the leap position carries from line to
// line as in one running program: line 6 lies before the table, so only the leap month
// of line 5 lowers its month; line 10 stops at its first guess, lunar year 5640.
TEST_F(ConvertCommandTest, Batch) {
    const std::string input =
        "{\"solarDay\":22,\"solarMonth\":1,\"solarYear\":2004}\n"
        "\n"
        "{\"solarDay\":1.5,\"solarMonth\":1,\"solarYear\":2004}\n"
        "[22,1,2004]\n"
        "{\"solarYear\":2012,\"solarMonth\":5,\"solarDay\":20}\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":0}\r\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":0,\"hour\":\"Ti\"}\n"
        "{\"solarDay\":1,\"solarMonth\":1,\"solarYear\":4294967296}\n"
        "{\"solarDay\":1,\"solarMonth\":1,\n"
        "{\"solarYear\":3000}\n"
        "   \n"
        "{\"solarYear\":2004,\0\"solarMonth\":1}\n"
        "{\"solarYear\":2004}\0trailing"s;
    const std::string want =
        "{\"lunarDay\":\"1\",\"lunarMonth\":\"1\",\"yearStem\":\"Giap\",\"yearBranch\":\"Than\",\"leapMonth\":false}\n"
        "{\"error\":\"line 3: value of \\\"solarDay\\\" is not an integer\"}\n"
        "{\"error\":\"line 4: not a JSON object\"}\n"
        "{\"lunarDay\":\"1\",\"lunarMonth\":\"4\",\"yearStem\":\"Nham\",\"yearBranch\":\"Thin\",\"leapMonth\":true}\n"
        "{\"lunarDay\":\"-1\",\"lunarMonth\":\"5\",\"yearStem\":\"Nham\",\"yearBranch\":\"Tuat\",\"leapMonth\":false}\n"
        "{\"error\":\"line 7: unknown key \\\"hour\\\"\"}\n"
        "{\"error\":\"line 8: value of \\\"solarYear\\\" is out of range\"}\n"
        "{\"error\":\"line 9: invalid JSON\"}\n"
        "{\"lunarDay\":\"-1\",\"lunarMonth\":\"1\",\"yearStem\":\"Qui\",\"yearBranch\":\"Hoi\",\"leapMonth\":false}\n"
        // Line 11, of blanks only, is skipped; a NUL is never taken for the line's end.
        "{\"error\":\"line 12: NUL byte at column 19\"}\n"
        "{\"error\":\"line 13: NUL byte at column 19\"}\n";
    const auto r = Run({"--batch"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.err, "orvan-cli convert: line 10: warning: year 3000 is outside 0..2985; converted anyway\n");
}

// The compact line is read on a path of its own: each line answers as the same line with
// blanks around its keys and values does, at the edges of what that path takes.
TEST_F(ConvertCommandTest, BatchReadsCompactLinesAsSpacedOnes) {
    const char* const kValues[][3] = {
        {"22", "1", "2004"},      {"1", "1", "0"},           {"1", "1", "-1"},         {"05", "1", "2000"},
        {"-0", "1", "2000"},      {"1", "1", "123456789"},   {"1", "1", "-123456789"}, {"1", "1", "1234567890"},
        {"1", "1", "2147483648"}, {"1", "1", "2e3"},         {"1", "1", "2000.0"},     {"31", "2", "2000"},
        {"1", "13", "2000"},      {"0", "1", "2000"},        {"-", "1", "2000"},       {"1", "1", "\"2000\""},
    };
    for (const auto& v : kValues) {
        const std::string compact =
            std::string("{\"solarDay\":") + v[0] + ",\"solarMonth\":" + v[1] + ",\"solarYear\":" + v[2] + "}\n";
        const std::string spaced =
            std::string("{ \"solarDay\" : ") + v[0] + " , \"solarMonth\" : " + v[1] + " , \"solarYear\" : " + v[2] + " }\n";
        SCOPED_TRACE(compact);
        const auto a = Run({"--batch"}, compact);
        const auto b = Run({"--batch"}, spaced);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.err, b.err);
    }
}

// A date the table does not hold keeps the month shift of the leap position the line
// before left, whether that line was compact or spaced: 2012 repeats month 4, 2013 has no
// leap month, and 1970 lies before the table.
TEST_F(ConvertCommandTest, BatchCarriesTheLeapPositionToTheNextLine) {
    const std::string input =
        "{\"solarDay\":19,\"solarMonth\":6,\"solarYear\":2012}\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":1970}\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":2013}\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":1970}\n"
        "{ \"solarDay\": 19, \"solarMonth\": 6, \"solarYear\": 2012 }\n"
        "{\"solarDay\":1,\"solarMonth\":6,\"solarYear\":1970}\n";
    const auto r = Run({"--batch"}, input);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = r.out.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(r.out.substr(from, end - from));
    ASSERT_EQ(lines.size(), 6u) << r.out;
    const std::string shifted = "{\"lunarDay\":\"-1\",\"lunarMonth\":\"5\",";
    const std::string unshifted = "{\"lunarDay\":\"-1\",\"lunarMonth\":\"6\",";
    EXPECT_EQ(lines[1].substr(0, shifted.size()), shifted);
    EXPECT_EQ(lines[3].substr(0, unshifted.size()), unshifted);
    EXPECT_EQ(lines[5].substr(0, shifted.size()), shifted);
    EXPECT_EQ(lines[0], lines[4]);
    EXPECT_NE(lines[0].find("\"leapMonth\":false"), std::string::npos);
}

TEST_F(ConvertCommandTest, BatchWithoutTheFile) {
    std::filesystem::remove(file_);
    const auto r = Run({"--batch"}, "{\"solarDay\":22,\"solarMonth\":1,\"solarYear\":2004}\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "{\"lunarDay\":\"-1\",\"lunarMonth\":\"1\",\"yearStem\":\"Dinh\",\"yearBranch\":\"Hoi\","
              "\"leapMonth\":false,\"message\":\"Calendar data not loaded\"}\n");
    EXPECT_EQ(r.err, "orvan-cli convert: line 1: " + file_ + ": No such file or directory\n");
}

// Without --data: date.dat in the current directory first, else the one beside the program.
TEST_F(ConvertCommandTest, DefaultFileLocation) {
    const std::filesystem::path saved = std::filesystem::current_path();
    WriteFile(file_, Header(0, 4617));  // consistent but empty: found, converts to -1
    std::filesystem::current_path(dir_);
    const auto here = RunCommand(RunConvert, {"--day", "22", "--month", "1", "--year", "2004", "--format", "json"});
    std::filesystem::remove(file_);
    const auto beside = RunCommand(RunConvert, {"--day", "22", "--month", "1", "--year", "2004", "--format", "json"});
    std::filesystem::current_path(saved);

    // Found (no "not loaded"), but the empty table holds no year.
    EXPECT_EQ(here.err, "orvan-cli convert: the date lies outside the calendar table; no lunar date found\n");
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.out.rfind("{\"lunarDay\":\"-1\",", 0), 0u) << here.out;
    const bool shipped = std::filesystem::exists(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "date.dat");
    if (shipped) {
        EXPECT_EQ(beside.err, "");
        EXPECT_EQ(beside.out.rfind("{\"lunarDay\":\"1\",\"lunarMonth\":\"1\",", 0), 0u) << beside.out;
    } else {
        EXPECT_EQ(beside.err, "Calendar data not loaded\ndate.dat: No such file or directory\n");
    }
}

}  // namespace
}  // namespace orvan::cli
