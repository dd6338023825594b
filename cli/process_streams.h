#pragma once
// The process's stdin, stdout and stderr as the streams every command writes through:
// each write is checked, and main turns a failure into one line on stderr and an exit
// status, whatever the command.

#include <istream>
#include <ostream>
#include <string_view>

#include "cli/commands.h"
#include "io/fd_streambuf.h"

namespace orvan::cli {

inline constexpr int kExitWriteFailed = 3;   // stdout or stderr could not be written
inline constexpr int kExitBrokenPipe = 141;  // the reader went away: as if killed by SIGPIPE

class ProcessStreams {
public:
    // `program` heads the failure line ("orvan-cli: stdout: No space left on device").
    explicit ProcessStreams(std::string_view program);
    ProcessStreams(const ProcessStreams&) = delete;
    ProcessStreams& operator=(const ProcessStreams&) = delete;

    Streams Io() { return {in_, out_, err_}; }
    // The exit status once a command has returned `status`: flushes stdout and stderr;
    // a broken pipe ends quietly with kExitBrokenPipe, any other failure is reported
    // and ends with kExitWriteFailed.
    int Finish(int status);

private:
    bool held_;  // first: the standard descriptors are held before anything opens a file
    std::string_view program_;
    io::FdInBuf inBuf_;
    io::FdOutBuf outBuf_;
    io::FdOutBuf errBuf_;
    std::istream in_;
    std::ostream out_;
    std::ostream err_;
};

}  // namespace orvan::cli
