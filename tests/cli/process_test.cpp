// orvan-cli as a real process, for the faults that live in the process: full and closed
// output, a reader that goes away, input that cannot be read, a pipe as calendar file,
// signals in the middle of a batch, and a co-process that waits for each answer.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"

namespace orvan::cli {
namespace {

namespace fs = std::filesystem;
using clitest::Child;
using clitest::ChildSpec;
using clitest::ExitStatus;
using clitest::KilledBy;
using clitest::kClosed;
using clitest::kPipe;

ChildSpec SpecFor(std::vector<std::string> args) {
    ChildSpec spec;
    spec.args = std::move(args);
    return spec;
}

const std::string kDateDat = ORVAN_SOURCE_DIR "/data/date.dat";
constexpr const char* kDateLine = "{\"solarDay\":22,\"solarMonth\":1,\"solarYear\":2004}\n";

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvan_process_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        for (int fd : fds_) ::close(fd);
        fs::remove_all(dir_);
    }
    // A descriptor for the child's stdin or stdout, closed after the test.
    int Open(const fs::path& path, int flags) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        fds_.push_back(fd);
        return fd;
    }
    int InputFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return Open(dir_ / name, O_RDONLY);
    }
    static std::string Lines(const std::string& line, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line;
        return text;
    }

    fs::path dir_;
    std::vector<int> fds_;
};

TEST_F(ProcessTest, AFailedWriteIsReportedAndTheStatusIsNotZero) {
    struct WriteCase { std::vector<std::string> args; bool batchInput; };
    const WriteCase kCommands[] = {
        {{"chart"}, false},
        {{"chart", "--format", "json"}, false},
        {{"chart", "--format", "svg"}, false},
        {{"chart", "--help"}, false},
        {{"--help"}, false},
        {{"convert", "--data", kDateDat}, false},
        {{"convert", "--data", kDateDat, "--format", "json"}, false},
        {{"convert", "--batch", "--data", kDateDat}, true},
        {{"batch"}, true},
    };
    struct Target { const char* name; bool closed; const char* err; };
    const Target kTargets[] = {
        {"/dev/full", false, "orvan-cli: stdout: No space left on device\n"},
        {"closed stdout", true, "orvan-cli: stdout: Bad file descriptor\n"},
    };
    for (const Target& t : kTargets) {
        for (const WriteCase& c : kCommands) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
            ChildSpec spec = SpecFor(c.args);
            spec.in = c.batchInput ? InputFile("in.jsonl", c.args.front() == "batch" ? "{}\n" : kDateLine) : kClosed;
            spec.out = t.closed ? kClosed : Open("/dev/full", O_WRONLY);
            Child child(spec);
            ASSERT_TRUE(child.Finish());
            EXPECT_EQ(ExitStatus(child.status), 3);
            EXPECT_EQ(child.err, t.err);
        }
    }
}

// With SIGPIPE ignored, as service runners start programs, a reader that goes away
// still ends the run at once, quietly.
TEST_F(ProcessTest, ABrokenPipeEndsTheBatchQuietly) {
    const std::string input = Lines("{}\n", 200000);
    for (const char* command : {"batch", "convert"}) {
        SCOPED_TRACE(command);
        ChildSpec spec = SpecFor({command});
        if (std::string(command) == "convert") spec.args = {"convert", "--batch", "--data", kDateDat};
        spec.in = InputFile(std::string(command) + ".jsonl", input);
        spec.ignoreSigpipe = true;
        Child child(spec);
        std::string line;
        ASSERT_TRUE(child.ReadLine(line));
        child.CloseOutput();
        ASSERT_TRUE(child.Finish());
        EXPECT_EQ(ExitStatus(child.status), 141);
        EXPECT_EQ(child.err, "");
        // The input shares its offset with the child: it stopped long before the end.
        EXPECT_LT(::lseek(spec.in, 0, SEEK_CUR), static_cast<off_t>(input.size()));
    }
}

TEST_F(ProcessTest, AnUnreadableStdinIsAnErrorNotACrash) {
    struct StdinCase { std::vector<std::string> args; bool directory; std::string err; };
    const StdinCase kCases[] = {
        {{"batch"}, true, "orvan-cli batch: stdin: Is a directory\n"},
        {{"convert", "--batch", "--data", kDateDat}, true, "orvan-cli convert: stdin: Is a directory\n"},
        {{"batch"}, false, "orvan-cli batch: stdin: Bad file descriptor\n"},
        {{"convert", "--batch", "--data", kDateDat}, false, "orvan-cli convert: stdin: Bad file descriptor\n"},
        {{"mcp", "--data", kDateDat}, true, "orvan-cli mcp: stdin: Is a directory\n"},
        {{"mcp", "--data", kDateDat}, false, "orvan-cli mcp: stdin: Bad file descriptor\n"},
    };
    for (const StdinCase& c : kCases) {
        SCOPED_TRACE(c.err);
        ChildSpec spec = SpecFor(c.args);
        spec.in = c.directory ? Open(dir_, O_RDONLY | O_DIRECTORY) : kClosed;
        Child child(spec);
        ASSERT_TRUE(child.Finish());
        EXPECT_EQ(ExitStatus(child.status), 2);
        EXPECT_EQ(child.err, c.err);
        EXPECT_EQ(child.out, "");
    }
}

// A line that never ends: the server answers it (once the limit is passed, or once no id
// can follow), then gives up on it rather than read for ever.
TEST_F(ProcessTest, AnEndlessLineEndsTheMcpSession) {
    // Bytes that are JSON all the way: a string that goes on past the skipping limit, with
    // the id before it (answered at once) or none (answered as the session ends).
    const std::string endless((std::size_t{64} << 20) + 10, 'x');
    struct EndlessCase { const char* what; int in; std::string id; };
    const EndlessCase kCases[] = {
        {"/dev/zero", Open("/dev/zero", O_RDONLY), "null"},
        {"id first", InputFile("id.jsonl", R"({"id":"a","params":{"text":")" + endless), R"("a")"},
        {"no id", InputFile("none.jsonl", R"({"jsonrpc":"2.0","params":{"text":")" + endless), "null"},
    };
    for (const EndlessCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ChildSpec spec = SpecFor({"mcp", "--data", kDateDat});
        spec.in = c.in;
        Child child(spec);
        ASSERT_TRUE(child.Finish(10)) << "still reading";
        EXPECT_EQ(ExitStatus(child.status), 2);
        EXPECT_EQ(child.out, R"({"jsonrpc":"2.0","id":)" + c.id + R"(,"error":{"code":-32600,)"
                             R"("message":"Invalid Request: message longer than 1048576 bytes"}})"
                             "\n");
        EXPECT_EQ(child.err, "orvan-cli mcp: line 1 goes on past 67108864 bytes; the session ends here\n");
    }
}

// The words of the options are refused whether or not any line follows.
TEST_F(ProcessTest, ABadOptionOfABirthBatchIsRefusedWithoutAnyLine) {
    struct OptionCase { std::vector<std::string> args; std::string err; };
    const OptionCase kCases[] = {
        {{"--hour-basis", "sun"}, "--hour-basis must be standard, clock or solar, got 'sun'"},
        {{"--late-ti", "never"}, "--late-ti must be next-day or same-day, got 'never'"},
        {{"--utc-offset", "8 hours"}, "--utc-offset must be like +08:00, got '8 hours'"},
    };
    for (const OptionCase& c : kCases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args{"birth", "--batch", "--data-dir", ORVAN_SOURCE_DIR "/data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildSpec spec = SpecFor(args);
        spec.in = Open("/dev/null", O_RDONLY);
        Child child(spec);
        ASSERT_TRUE(child.Finish(10));
        EXPECT_EQ(ExitStatus(child.status), 2);
        EXPECT_EQ(child.err, "orvan-cli birth: " + c.err + " (try 'orvan-cli birth --help')\n");
        EXPECT_EQ(child.out, "");
    }
}

// A pipe nobody writes to, in place of the calendar file: opening it for reading the
// ordinary way would wait for a writer for ever.
TEST_F(ProcessTest, APipeAsCalendarFileIsNotLoadedAndNothingWaits) {
    const fs::path fifo = dir_ / "date.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct FifoCase { std::vector<std::string> args; bool batch; std::string cwd; std::string err; int status; };
    const FifoCase kCases[] = {
        {{"convert", "--data", fifo.string()}, false, "",
         "Calendar data not loaded\n" + fifo.string() + ": not a regular file\n", 1},
        {{"convert", "--batch", "--data", fifo.string()}, true, "",
         "orvan-cli convert: line 1: " + fifo.string() + ": not a regular file\n", 0},
        // The default lookup finds the pipe in the current directory first.
        {{"convert"}, false, dir_.string(), "Calendar data not loaded\ndate.dat: not a regular file\n", 1},
    };
    for (const FifoCase& c : kCases) {
        SCOPED_TRACE(c.err);
        ChildSpec spec = SpecFor(c.args);
        spec.in = c.batch ? InputFile("in.jsonl", kDateLine) : kClosed;
        spec.cwd = c.cwd;
        Child child(spec);
        ASSERT_TRUE(child.Finish(10)) << "blocked on the pipe";
        EXPECT_EQ(ExitStatus(child.status), c.status);
        EXPECT_EQ(child.err, c.err);
        EXPECT_NE(child.out.find("-1"), std::string::npos) << child.out;
    }
}

// A program that sends one line and waits gets its answer at once, from both commands;
// a stop signal while the input is still open ends the run with that signal's status.
TEST_F(ProcessTest, ACoProcessGetsEachAnswerAndAStopSignalEndsTheRun) {
    struct CoCase { std::vector<std::string> args; std::string line; std::string answerStart; int signal; };
    const CoCase kCases[] = {
        {{"batch"}, "{}\n", "{\"result\":\"Accepted\"", SIGTERM},
        {{"batch", "--carry-sheet"}, "{\"sex\":\"Nu\"}\n", "{\"result\":\"Accepted\"", SIGINT},
        {{"convert", "--batch", "--data", kDateDat}, kDateLine, "{\"lunarDay\":\"1\",\"lunarMonth\":\"1\"", SIGTERM},
        {{"convert", "--batch", "--data", kDateDat}, kDateLine, "{\"lunarDay\":\"1\",\"lunarMonth\":\"1\"", SIGINT},
    };
    for (const CoCase& c : kCases) {
        SCOPED_TRACE(c.args.front() + " " + std::to_string(c.signal));
        ChildSpec spec = SpecFor(c.args);
        spec.in = kPipe;
        Child child(spec);
        for (int i = 0; i < 3; ++i) {
            child.Write(c.line);
            std::string answer;
            ASSERT_TRUE(child.ReadLine(answer)) << "no answer to line " << i + 1;
            EXPECT_EQ(answer.rfind(c.answerStart, 0), 0u) << answer;
        }
        child.Write("{\"sex\":");  // a line in progress is dropped, not answered
        ::usleep(50000);
        ::kill(child.Pid(), c.signal);
        ASSERT_TRUE(child.Finish());
        EXPECT_EQ(KilledBy(child.status), c.signal);
        EXPECT_EQ(child.out, "");
        EXPECT_EQ(child.err, "");
    }
}

// A line past the limit is answered as soon as the limit is passed, before its end has
// come (it may never come); the rest of it is skipped and the next line answered as usual.
TEST_F(ProcessTest, ALineThatDoesNotEndIsAnsweredAtTheLimit) {
    ChildSpec spec = SpecFor({"batch"});
    spec.in = kPipe;
    Child child(spec);
    child.Write(std::string((1 << 20) + 1, 'x'));
    std::string answer;
    ASSERT_TRUE(child.ReadLine(answer)) << "no answer before the line ended";
    EXPECT_EQ(answer, "{\"error\":\"line 1: line longer than 1048576 bytes\"}");
    child.Write(std::string(3 << 20, 'x') + "\n{}\n");
    ASSERT_TRUE(child.ReadLine(answer));
    EXPECT_EQ(answer.rfind("{\"result\":\"Accepted\"", 0), 0u) << answer.substr(0, 80);
    child.CloseInput();
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(ExitStatus(child.status), 2);
    EXPECT_EQ(child.out, "");
}

// A co-process that replaces the calendar file and then sends a line gets that line
// converted with the new file; the file is read once, not once per line.
TEST_F(ProcessTest, ALineSentAfterTheCalendarFileChangedUsesTheNewFile) {
    const fs::path file = dir_ / "date.dat";
    const auto install = [&](const char* name) {
        fs::copy_file(fs::path(ORVAN_SOURCE_DIR "/data") / name, dir_ / "next.dat", fs::copy_options::overwrite_existing);
        fs::rename(dir_ / "next.dat", file);
    };
    install("date.dat");
    ChildSpec spec = SpecFor({"convert", "--batch", "--data", file.string()});
    spec.in = kPipe;
    Child child(spec);
    const std::string tet1968 = "{\"solarDay\":29,\"solarMonth\":1,\"solarYear\":1968}\n";
    // Tet 1968 fell on 29 Jan by the calendar printed in the North (UTC+7), on the 30th in
    // the South (UTC+8).
    const struct { const char* file; const char* day; } kSteps[] = {
        {nullptr, "1"}, {nullptr, "1"}, {"date-utc8.dat", "30"}, {nullptr, "30"}, {"date.dat", "1"}};
    for (const auto& step : kSteps) {
        if (step.file != nullptr) install(step.file);
        child.Write(tet1968);
        std::string answer;
        ASSERT_TRUE(child.ReadLine(answer));
        EXPECT_EQ(nlohmann::json::parse(answer)["lunarDay"], step.day) << (step.file ? step.file : "unchanged");
    }
    child.CloseInput();
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(ExitStatus(child.status), 0);
}

// A signal while the input keeps coming: the output ends with a whole line.
TEST_F(ProcessTest, AStopSignalMidBatchLeavesOnlyWholeLines) {
    struct MidCase { std::vector<std::string> args; std::string line; int signal; };
    const MidCase kCases[] = {
        {{"batch"}, "{\"yearStem\":\"At\",\"yearBranch\":\"Suu\"}\n", SIGINT},
        {{"convert", "--batch", "--data", kDateDat}, kDateLine, SIGTERM},
    };
    constexpr int kLines = 400000;
    for (const MidCase& c : kCases) {
        SCOPED_TRACE(c.args.front());
        ChildSpec spec = SpecFor(c.args);
        spec.in = InputFile("in.jsonl", Lines(c.line, kLines));
        Child child(spec);
        std::string first;
        ASSERT_TRUE(child.ReadLine(first));
        ::kill(child.Pid(), c.signal);
        ASSERT_TRUE(child.Finish(60));
        EXPECT_EQ(KilledBy(child.status), c.signal);
        const std::string all = first + "\n" + child.out;
        ASSERT_EQ(all.back(), '\n');
        long count = 0;
        for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1, ++count)
            ASSERT_TRUE(nlohmann::json::accept(all.substr(start, end - start))) << "line " << count + 1;
        EXPECT_LT(count, kLines);
    }
}

// The clock time at UTC seconds `utc` on a clock `hours` east of UTC, as `birth` prints it.
std::string ClockLine(std::time_t utc, int hours) {
    const std::time_t local = utc + hours * 3600;
    std::tm t{};
    ::gmtime_r(&local, &t);
    char text[64];
    std::snprintf(text, sizeof text, "Clock time:    %04d-%02d-%02d %02d:%02d (UTC+%02d:00)\n", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, hours);
    return text;
}

// --now is the system's UTC instant on the place's clocks, whatever zone the machine is in:
// Ha Noi and Tokyo have kept one offset for decades, so the test knows their clocks.
TEST_F(ProcessTest, NowIsThePlacesClockWhateverTheMachinesZone) {
    struct NowCase { const char* tz; const char* place; int hours; };
    const NowCase kCases[] = {
        {"UTC", "Hà Nội", 7}, {"America/New_York", "Hà Nội", 7},
        {"UTC", "Tokyo", 9},  {"America/New_York", "Tokyo", 9},
    };
    for (const NowCase& c : kCases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.place);
        ChildSpec spec = SpecFor({"birth", "--now", "--place", c.place, "--data-dir", ORVAN_SOURCE_DIR "/data"});
        spec.env = {{"TZ", c.tz}};
        const std::time_t before = std::time(nullptr);
        Child child(spec);
        ASSERT_TRUE(child.Finish());
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(ExitStatus(child.status), 0) << child.err;
        // The minute may turn while the child runs.
        const bool found = child.out.find(ClockLine(before, c.hours)) != std::string::npos ||
                           child.out.find(ClockLine(after, c.hours)) != std::string::npos;
        EXPECT_TRUE(found) << ClockLine(before, c.hours) << child.out;
    }
    ChildSpec chart = SpecFor({"chart", "--now", "--place", "Hà Nội", "--sex", "Nam", "--format", "json",
                               "--data-dir", ORVAN_SOURCE_DIR "/data"});
    chart.env = {{"TZ", "America/New_York"}};
    Child child(chart);
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(ExitStatus(child.status), 0) << child.err;
    EXPECT_EQ(child.err, "");
    ChildSpec both = SpecFor({"birth", "--now", "--time", "12:00", "--place", "Tokyo"});
    Child refused(both);
    ASSERT_TRUE(refused.Finish());
    EXPECT_EQ(ExitStatus(refused.status), 2);
    EXPECT_EQ(refused.err, "orvan-cli birth: --now replaces --date and --time (try 'orvan-cli birth --help')\n");
}

}  // namespace
}  // namespace orvan::cli
