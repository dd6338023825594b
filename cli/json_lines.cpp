#include "cli/json_lines.h"

#include <bit>
#include <cstring>
#include <exception>
#include <istream>
#include <ostream>

#include "io/fd_streambuf.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvan::cli {

namespace {

// ReadLine on the process's own input: each stretch up to a newline is found and copied
// at once, in the buffer, instead of a call per byte.
LineRead ReadLineInPlace(io::FdInBuf& in, std::string& line, LongLine whenLong) {
    bool tooLong = false;
    bool any = false;
    for (;;) {
        if (in.Buffered().empty() && in.sgetc() == std::char_traits<char>::eof()) {
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        const std::string_view window = in.Buffered();
        const char* end = static_cast<const char*>(std::memchr(window.data(), '\n', window.size()));
        const std::size_t stretch = end != nullptr ? static_cast<std::size_t>(end - window.data()) : window.size();
        const std::size_t room = kMaxLineBytes - line.size();
        line.append(window.data(), stretch < room ? stretch : room);
        if (stretch > room) tooLong = true;
        if (tooLong && whenLong == LongLine::Stop) {
            in.Take(room);
            return LineRead::TooLong;
        }
        in.Take(end != nullptr ? stretch + 1 : stretch);
        if (end != nullptr) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

// ReadLine on any other stream buffer, one byte at a time.
LineRead ReadLineByByte(std::streambuf& in, std::string& line, LongLine whenLong) {
    bool tooLong = false;
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (line.empty() && !tooLong) return LineRead::End;
            break;
        }
        if (c == '\n') break;
        if (line.size() < kMaxLineBytes) {
            line += static_cast<char>(c);
        } else {
            tooLong = true;
            if (whenLong == LongLine::Stop) return LineRead::TooLong;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace

LineRead ReadLine(std::streambuf& in, std::string& line, LongLine whenLong) {
    line.clear();
    if (auto* own = dynamic_cast<io::FdInBuf*>(&in)) return ReadLineInPlace(*own, line, whenLong);
    return ReadLineByByte(in, line, whenLong);
}

namespace {

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The first newline or NUL in [at, last), or last: both looked for in one pass, sixteen
// bytes at a time where sixteen are left.
const char* FindNewlineOrNul(const char* at, const char* last) {
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; last - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, newline), _mm_cmpeq_epi8(bytes, zero)));
        if (hits != 0) return at + std::countr_zero(static_cast<unsigned>(hits));
    }
#endif
    for (; at != last; ++at) {
        if (*at == '\n' || *at == '\0') return at;
    }
    return last;
}

// A NUL would end the text for a C reader; no JSON text holds one unescaped.
std::string NulProblem(std::size_t at) { return "NUL byte at column " + std::to_string(at + 1); }

}  // namespace

JsonLinesRun::JsonLinesRun(Streams io, std::string_view command)
    : io_(io),
      command_(command),
      own_(dynamic_cast<io::FdInBuf*>(io.in.rdbuf())),
      ownOut_(dynamic_cast<io::FdOutBuf*>(io.out.rdbuf())) {}

bool JsonLinesRun::Next() {
    for (;;) {
        if (CaughtStopSignal() != 0 || !io_.out.good()) return false;
        if (std::size_t nul = 0; !skipping_ && own_ != nullptr && NextInPlace(nul)) {
            ++number_;
            problem_.clear();
            if (IsBlank(text_)) continue;
            if (nul != std::string_view::npos) problem_ = NulProblem(nul);
            return true;
        }
        LineRead read = LineRead::End;
        try {
            if (skipping_) {
                // The rest may take long or never end: the answer goes out first.
                io_.out.flush();
                line_.clear();
                own_ != nullptr ? ReadLineInPlace(*own_, line_, LongLine::Skip)
                                : ReadLineByByte(*io_.in.rdbuf(), line_, LongLine::Skip);
                skipping_ = false;
            }
            line_.clear();
            read = own_ != nullptr ? ReadLineInPlace(*own_, line_, LongLine::Stop)
                                   : ReadLineByByte(*io_.in.rdbuf(), line_, LongLine::Stop);
        } catch (const std::exception& e) {
            // The line cut short by the failure is not answered.
            readError_ = e.what();
            return false;
        }
        text_ = line_;
        // A stop while the line was still coming: it is dropped, not answered.
        if (read == LineRead::End || CaughtStopSignal() != 0) return false;
        ++number_;
        problem_.clear();
        if (read == LineRead::TooLong) {
            skipping_ = true;
            problem_ = "line longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return true;
        }
        if (IsBlank(line_)) continue;
        if (const std::size_t nul = line_.find('\0'); nul != std::string::npos) problem_ = NulProblem(nul);
        return true;
    }
}

bool JsonLinesRun::NextInPlace(std::size_t& nul) {
    const std::string_view window = own_->Buffered();
    const char* begin = window.data();
    const char* last = begin + window.size();
    const char* end = FindNewlineOrNul(begin, last);
    nul = std::string_view::npos;
    if (end != last && *end == '\0') {
        nul = static_cast<std::size_t>(end - begin);
        end = static_cast<const char*>(std::memchr(end, '\n', static_cast<std::size_t>(last - end)));
        if (end == nullptr) end = last;
    }
    if (end == last || static_cast<std::size_t>(end - begin) > kMaxLineBytes) return false;
    std::size_t size = static_cast<std::size_t>(end - begin);
    own_->Take(size + 1);
    if (size > 0 && begin[size - 1] == '\r') --size;
    text_ = {begin, size};
    return true;
}

std::uint64_t JsonLinesRun::InputReads() const {
    return own_ != nullptr ? own_->Reads() : static_cast<std::uint64_t>(number_);
}

bool JsonLinesRun::Answer(std::string_view json) {
    // Straight into the buffer: the sentries of write and put would only repeat
    // the check below.
    if (!io_.out.good()) return false;
    bool put = false;
    if (ownOut_ != nullptr) {
        put = ownOut_->PutLine(json);
    } else {
        std::streambuf& out = *io_.out.rdbuf();
        const auto size = static_cast<std::streamsize>(json.size());
        put = out.sputn(json.data(), size) == size && out.sputc('\n') != std::char_traits<char>::eof();
    }
    if (!put) io_.out.setstate(std::ios::badbit);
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
