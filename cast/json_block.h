#pragma once
// Writing one JSON object of known greatest size into a string: the room is made once, and
// fixed texts, padding and numbers are then copied in blocks with no check per byte. Only
// for texts that need no escaping (the engine's own tables and names); free text goes
// through AppendJsonString.

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace orvan::cast {

class JsonBlock {
public:
    // Room for at most `most` more bytes at the end of `out`; the string is cut to what was
    // written when the block ends.
    JsonBlock(std::string& out, std::size_t most) : out_(out), from_(out.size()) {
        out_.resize(from_ + most);
        at_ = out_.data() + from_;
    }
    ~JsonBlock() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
    JsonBlock(const JsonBlock&) = delete;
    JsonBlock& operator=(const JsonBlock&) = delete;

    void Raw(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Char(char c) { *at_++ = c; }
    void Spaces(std::size_t n) {
        std::memset(at_, ' ', n);
        at_ += n;
    }
    void Quoted(std::string_view text) {
        Char('"');
        Raw(text);
        Char('"');
    }
    // "key":
    void Key(std::string_view key) {
        Quoted(key);
        Char(':');
    }
    void Number(long long value) { at_ = std::to_chars(at_, at_ + kNumberBytes, value).ptr; }

    static constexpr std::size_t kNumberBytes = 20;  // the longest long long, with its sign

private:
    std::string& out_;
    std::size_t from_;
    char* at_;
};

}  // namespace orvan::cast
