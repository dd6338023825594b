#include "cli/json_lines.h"

#include <exception>
#include <istream>
#include <ostream>

namespace orvan::cli {

LineRead ReadLine(std::streambuf& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (line.empty() && !tooLong) return LineRead::End;
            break;
        }
        if (c == '\n') break;
        if (line.size() < kMaxLineBytes)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

namespace {

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

JsonLinesRun::JsonLinesRun(Streams io, std::string_view command) : io_(io), command_(command) {}

bool JsonLinesRun::Next() {
    for (;;) {
        if (CaughtStopSignal() != 0 || !io_.out.good()) return false;
        LineRead read = LineRead::End;
        try {
            read = ReadLine(*io_.in.rdbuf(), line_);
        } catch (const std::exception& e) {
            // The line cut short by the failure is not answered.
            readError_ = e.what();
            return false;
        }
        // A stop while the line was still coming: it is dropped, not answered.
        if (read == LineRead::End || CaughtStopSignal() != 0) return false;
        ++number_;
        problem_.clear();
        if (read == LineRead::TooLong) {
            problem_ = "line longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return true;
        }
        if (IsBlank(line_)) continue;
        // A NUL would end the text for a C reader; no JSON text holds one unescaped.
        if (const std::size_t nul = line_.find('\0'); nul != std::string::npos)
            problem_ = "NUL byte at column " + std::to_string(nul + 1);
        return true;
    }
}

bool JsonLinesRun::Answer(std::string_view json) {
    io_.out.write(json.data(), static_cast<std::streamsize>(json.size()));
    io_.out.put('\n');
    if (io_.in.rdbuf()->in_avail() <= 0) io_.out.flush();
    return io_.out.good();
}

int JsonLinesRun::Finish(int status) {
    io_.out.flush();
    if (const int signal = CaughtStopSignal(); signal != 0) {
        io_.err.flush();
        DieOfSignal(signal);
    }
    if (readError_) {
        io_.err << command_ << ": " << *readError_ << '\n';
        return 2;
    }
    return status;
}

}  // namespace orvan::cli
