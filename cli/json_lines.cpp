#include "cli/json_lines.h"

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

}  // namespace orvan::cli
