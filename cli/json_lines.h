#pragma once
// Reading JSON Lines input one line at a time, with memory bounded whatever comes in, and
// the run of a JSON Lines command around it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/stop_signals.h"

namespace orvan::io {
class FdInBuf;
class FdOutBuf;
}

namespace orvan::cli {

// Longer lines are refused (and skipped to their end) rather than held in memory.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

enum class LineRead { Line, TooLong, End };

// What to do at kMaxLineBytes: skip the rest of the line (the next read starts on the next
// line, however long this one goes on), or stop there and leave the rest unread.
enum class LongLine { Skip, Stop };

// One line without its end ("\n" or "\r\n"), at most kMaxLineBytes of it.
LineRead ReadLine(std::streambuf& in, std::string& line, LongLine whenLong = LongLine::Skip);

// One run of a JSON Lines command, the same for every such command:
//   JsonLinesRun run(io, kCommand);
//   while (run.Next()) {
//       if (!run.Problem().empty()) answer = error line with run.Problem(); else parse run.Text();
//       if (!run.Answer(answer)) break;
//   }
//   return run.Finish(anyBad ? 2 : 0);
// Lines are numbered from 1; lines of only blanks (space, tab, CR) are skipped but
// counted. A line past kMaxLineBytes is answered as soon as the limit is passed, and
// the rest of it skipped as it comes in. Answers are handed on at once whenever no more input is waiting, so a
// program that sends one line and waits gets its answer, and go out in large blocks
// while input keeps coming. SIGINT or SIGTERM ends the input after the line in progress.
class JsonLinesRun {
public:
    JsonLinesRun(Streams io, std::string_view command);

    // The next line to answer; false at the end of the input, after a read error, once
    // a stop signal came, or once the output failed.
    bool Next();
    long long Number() const { return number_; }
    // Valid until the next call of Next: a line that arrived whole is seen in the input
    // buffer, without a copy.
    std::string_view Text() const { return text_; }
    // Why the line cannot be a JSON value at all ("line longer than ...", "NUL byte at
    // column N"), or empty.
    const std::string& Problem() const { return problem_; }
    // How many reads of input have returned bytes so far. If it has not grown since some
    // moment, the current line had arrived by then: whatever its sender changed before
    // sending it (a file, say) is seen by a check made at that moment, so such checks are
    // needed once per read, not once per line. Input other than the process's own counts
    // every line as a read.
    std::uint64_t InputReads() const;

    // One answer line; the newline is added. False once the output has failed.
    bool Answer(std::string_view json);

    // The exit status of the command: `status`, or 2 after a read error (reported on
    // stderr). After a stop signal the output is flushed and the process ends of it.
    int Finish(int status);

private:
    // A whole line in own_'s buffer taken in place (nul: where its first NUL is, or npos);
    // false if none is there.
    bool NextInPlace(std::size_t& nul);

    Streams io_;
    std::string_view command_;
    CatchStopSignals signals_;
    std::string line_;  // a line that did not arrive whole, put together here
    std::string_view text_;
    std::string problem_;
    std::optional<std::string> readError_;
    long long number_ = 0;
    bool skipping_ = false;  // the rest of a line past the limit is still to come
    io::FdInBuf* own_;  // the process's own input, read in place; null for any other stream
    io::FdOutBuf* ownOut_;  // the process's own output, written in place; null for any other
};

}  // namespace orvan::cli
