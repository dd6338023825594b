// ReadLine, and a JsonLinesRun, find the same lines in the process's own input buffer
// (scanned in place) as in any other stream buffer (byte by byte): across the buffer's
// refills and growth, at the length limit, with CR LF, NUL bytes, and a last line without
// its newline.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/json_lines.h"
#include "io/fd_streambuf.h"

namespace orvan::cli {
namespace {

struct Read {
    LineRead kind;
    std::string line;
    bool operator==(const Read&) const = default;
};

std::vector<Read> AllLines(std::streambuf& in) {
    std::vector<Read> reads;
    std::string line;
    for (LineRead kind; (kind = ReadLine(in, line)) != LineRead::End;) reads.push_back({kind, line});
    return reads;
}

// A descriptor reading `bytes` from their start.
int FileOf(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::vector<Read> FromFile(const std::string& bytes) {
    const int fd = FileOf(bytes);
    io::FdInBuf in(fd, "test");
    std::vector<Read> reads = AllLines(in);
    ::close(fd);
    return reads;
}

// What a run hands its command: number, text and problem of each line, one per row.
std::string RunLines(std::streambuf& buffer) {
    std::istream in(&buffer);
    std::ostringstream out, err;
    JsonLinesRun run({in, out, err}, "test");
    std::ostringstream seen;
    while (run.Next()) {
        seen << run.Number() << ' ' << run.Text().size() << ':' << run.Text() << '|' << run.Problem() << '\n';
        if (!run.Answer("{}")) break;
    }
    EXPECT_EQ(run.Finish(0), 0);
    EXPECT_EQ(err.str(), "");
    return seen.str();
}

TEST(ReadLine, TheInPlaceScanFindsWhatTheByteReaderFinds) {
    const std::size_t buffer = io::FdInBuf::kBufferBytes;
    const std::string atLimit(kMaxLineBytes, 'a');
    const struct { const char* what; std::string bytes; } kCases[] = {
        {"plain", "{}\n{\"a\":1}\n"},
        {"crlf and blanks", "{}\r\n\r\n\n  \n\r"},
        {"no final newline", "{}\n{\"b\":2}"},
        {"a newline at each refill", std::string(buffer - 1, 'x') + "\n" + std::string(buffer - 1, 'y') + "\n"},
        {"CR before a refill", std::string(buffer - 1, 'x') + "\r\n{}\n"},
        {"at the limit", atLimit + "\n" + atLimit + "\r\n"},
        {"past the limit", atLimit + "b\n{}\n" + atLimit + "\r\r\n" + atLimit + "cc"},
        {"empty", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::stringbuf plain(c.bytes);
        const std::vector<Read> expected = AllLines(plain);
        EXPECT_EQ(FromFile(c.bytes), expected);
    }
}

TEST(JsonLinesRun, TheLinesTakenInPlaceAreTheLinesReadByByte) {
    const std::size_t buffer = io::FdInBuf::kBufferBytes;
    const std::string atLimit(kMaxLineBytes, 'a');
    using namespace std::string_literals;
    const struct { const char* what; std::string bytes; } kCases[] = {
        {"plain", "{}\n{\"a\":1}\n"},
        {"crlf and blanks", "{}\r\n\r\n\n \t \n\r{}\r\r\n"},
        {"no final newline", "{}\n{\"b\":2}"},
        {"NULs", "{\"a\0\0\"}\n{}\n\0\n \0\r\n{}\r\0\n{}\n"s},
        {"a NUL in the last line of a fill", std::string(buffer - 3, 'x') + "\n\0\n{}\n"s},
        {"a NUL past a refill", std::string(buffer - 1, 'x') + "\n" + "ab\0\n{}\n"s},
        {"a line across each refill and growth",
         std::string(buffer + 5, 'x') + "\n" + std::string(4 * buffer, 'y') + "\0\n" + std::string(9 * buffer, 'z')},
        {"at the limit", atLimit + "\n" + atLimit + "\r\n{}\n"},
        {"past the limit", atLimit + "b\n{}\n" + atLimit + "\r\r\n" + atLimit + "cc"},
        {"only blanks", "\n\n \r\n"},
        {"empty", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::stringbuf plain(c.bytes);
        const std::string expected = RunLines(plain);
        for (const std::size_t growTo : {std::size_t{0}, 16 * buffer}) {
            const int fd = FileOf(c.bytes);
            io::FdInBuf own(fd, "test", -1, growTo);
            EXPECT_EQ(RunLines(own), expected) << "growing to " << growTo;
            ::close(fd);
        }
    }
}

}  // namespace
}  // namespace orvan::cli
