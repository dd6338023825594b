#include "cli/process_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/stop_signals.h"

namespace orvan::cli {

namespace {

// A batch reading and writing megabytes does so in fewer, larger calls; a command writing
// a little, or a program sending a line at a time, never fills the first buffer.
constexpr std::size_t kGrownStdin = 256 * 1024;
constexpr std::size_t kGrownStdout = 1 << 20;

// A closed standard descriptor is taken by /dev/null opened the wrong way round, so that
// no file opened later lands on it and every use still fails as on a closed one. In
// order 0, 1, 2, so each open takes the lowest free slot, which is the one wanted.
bool HoldClosedStandardDescriptors() {
    constexpr int kWrongWay[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", kWrongWay[fd]);
        if (held >= 0 && held != fd) ::close(held);
    }
    return true;
}

}  // namespace

ProcessStreams::ProcessStreams(std::string_view program)
    : held_(HoldClosedStandardDescriptors()),
      program_(program),
      inBuf_(STDIN_FILENO, "stdin", StopWakeFd(), kGrownStdin),
      outBuf_(STDOUT_FILENO, "stdout", io::FdOutBuf::kDefaultBuffer, kGrownStdout),
      errBuf_(STDERR_FILENO, "stderr", 1024),
      in_(&inBuf_),
      out_(&outBuf_),
      err_(&errBuf_) {
    err_.setf(std::ios::unitbuf);
}

int ProcessStreams::Finish(int status) {
    out_.flush();
    err_.flush();
    if (outBuf_.Error() == EPIPE) return kExitBrokenPipe;
    if (outBuf_.Error() != 0) {
        err_ << program_ << ": " << outBuf_.ErrorText() << '\n';
        err_.flush();
        return kExitWriteFailed;
    }
    if (errBuf_.Error() != 0) return errBuf_.Error() == EPIPE ? kExitBrokenPipe : kExitWriteFailed;
    return status;
}

}  // namespace orvan::cli
