// The JSON Lines front ends on arbitrary bytes: every non-blank input line gets exactly one
// output line (a result or an error), nothing crashes, and the lines read from the
// process's own input buffer, and the answers to them, are those of any other.

#include <algorithm>
#include <cerrno>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/json_lines.h"
#include "fuzz/check.h"
#include "io/fd_streambuf.h"

namespace {

struct LineCounts {
    long lines = 0;     // every line, empty ones included
    long nonBlank = 0;  // lines with something besides blanks
};

LineCounts CountLines(std::string_view text) {
    LineCounts counts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++counts.lines;
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++counts.nonBlank;
        start = end + 1;
    }
    return counts;
}

void RunAndCheck(int (*command)(std::span<const std::string_view>, orvan::cli::Streams),
                 const std::vector<std::string_view>& args, std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::ostringstream out, err;
    const int status = command(args, {in, out, err});
    ORVAN_FUZZ_CHECK(status == 0 || status == 2);
    const std::string produced = out.str();
    const LineCounts input = CountLines(bytes);
    const long outputLines = std::count(produced.begin(), produced.end(), '\n');
    ORVAN_FUZZ_CHECK(outputLines >= input.nonBlank && outputLines <= input.lines);
}

// Input that fails after `good` bytes, as a read from a broken device does.
class FailingInput : public std::streambuf {
public:
    explicit FailingInput(std::string good) : good_(std::move(good)) { setg(good_.data(), good_.data(), good_.data() + good_.size()); }

protected:
    int_type underflow() override { throw orvan::io::StreamError("stdin", EIO); }

private:
    std::string good_;
};

// Output that is closed from the start: every write fails.
class ClosedOutput : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// ReadLine over an FdInBuf (a memory file holding the bytes) and over a string buffer.
void CheckReadLineAgrees(std::string_view bytes) {
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    ORVAN_FUZZ_CHECK(fd >= 0);
    ORVAN_FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    orvan::io::FdInBuf own(fd, "stdin");
    std::stringbuf plain{std::string(bytes)};
    std::string a, b;
    for (;;) {
        const orvan::cli::LineRead x = orvan::cli::ReadLine(own, a);
        const orvan::cli::LineRead y = orvan::cli::ReadLine(plain, b);
        ORVAN_FUZZ_CHECK(x == y && a == b);
        if (x == orvan::cli::LineRead::End) break;
    }
    ::close(fd);
}

// convert --batch over an FdInBuf that grows (lines taken in place) and over a string
// stream: the same answers, errors and status.
void CheckInPlaceRunAgrees(std::string_view bytes) {
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    ORVAN_FUZZ_CHECK(fd >= 0);
    ORVAN_FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    orvan::io::FdInBuf own(fd, "stdin", -1, 1 << 20);
    const std::vector<std::string_view> args = {"--batch", "--data", ORVAN_DATE_DAT};
    std::istream ownIn(&own);
    std::istringstream plainIn{std::string(bytes)};
    std::ostringstream ownOut, ownErr, plainOut, plainErr;
    const int ownStatus = orvan::cli::RunConvert(args, {ownIn, ownOut, ownErr});
    const int plainStatus = orvan::cli::RunConvert(args, {plainIn, plainOut, plainErr});
    ORVAN_FUZZ_CHECK(ownStatus == plainStatus && ownOut.str() == plainOut.str() && ownErr.str() == plainErr.str());
    ::close(fd);
}

using Command = int (*)(std::span<const std::string_view>, orvan::cli::Streams);
struct CommandRow { Command command; std::vector<std::string_view> args; std::string_view name; };

// Once per run, before the inputs: a failing input and a closed output end the run of
// every JSON Lines command at once, the one with status 2 and its reason, the other
// before it has read much of its input.
void CheckClosedStreams() {
    const CommandRow kCommands[] = {
        {orvan::cli::RunBatch, {}, "orvan-cli batch"},
        {orvan::cli::RunConvert, {"--batch", "--data", ORVAN_DATE_DAT}, "orvan-cli convert"},
    };
    for (const CommandRow& c : kCommands) {
        FailingInput failing("{}\n{\"sol");  // the cut line is not answered
        std::istream in(&failing);
        std::ostringstream out, err;
        ORVAN_FUZZ_CHECK(c.command(c.args, {in, out, err}) == 2);
        const std::string answered = out.str();
        ORVAN_FUZZ_CHECK(std::count(answered.begin(), answered.end(), '\n') == 1);
        ORVAN_FUZZ_CHECK(err.str() == std::string(c.name) + ": stdin: Input/output error\n");

        std::string many;
        for (int i = 0; i < 100000; ++i) many += "{}\n";
        std::istringstream lines(many);
        ClosedOutput closed;
        std::ostream nowhere(&closed);
        c.command(c.args, {lines, nowhere, err});
        ORVAN_FUZZ_CHECK(lines.tellg() < static_cast<std::streamoff>(many.size()) / 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckClosedStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckReadLineAgrees(bytes);
    switch (data[0] % 3) {
        case 0:
            RunAndCheck(orvan::cli::RunBatch, {}, bytes);
            RunAndCheck(orvan::cli::RunBatch, {"--allow-partial"}, bytes);
            break;
        case 1: RunAndCheck(orvan::cli::RunBatch, {"--carry-sheet"}, bytes); break;
        default:
            RunAndCheck(orvan::cli::RunConvert, {"--batch", "--data", ORVAN_DATE_DAT}, bytes);
            CheckInPlaceRunAgrees(bytes);
            break;
    }
    return 0;
}
