// ReadLine finds the same lines in the process's own input buffer (scanned in place) as in
// any other stream buffer (byte by byte): across the buffer's refills, at the length
// limit, with CR LF, and a last line without its newline.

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

std::vector<Read> FromFile(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    ::lseek(fd, 0, SEEK_SET);
    io::FdInBuf in(fd, "test");
    std::vector<Read> reads = AllLines(in);
    ::close(fd);
    return reads;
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

}  // namespace
}  // namespace orvan::cli
