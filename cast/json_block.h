#pragma once
// Writing one JSON object of known greatest size into a string: the room is made once, and
// fixed texts, padding and numbers are then copied in fixed-width moves with no check per
// byte. Only for texts that need no escaping (the engine's own tables and names); free text
// goes through AppendJsonString.

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace orvan::cast {

// Copies n bytes with at most two fixed-width moves that may overlap, so a short text (a
// name, a key, a palace line) costs no call and no loop; reads and writes stay inside the n
// bytes.
inline void CopyShort(char* to, const char* from, std::size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

class JsonBlock {
public:
    // Room for at most `most` more bytes at the end of `out` (Reserve makes more); the
    // string is cut to what was written when the block ends.
    JsonBlock(std::string& out, std::size_t most) : out_(out), from_(out.size()) {
        out_.resize(from_ + most + kSlack);
        at_ = out_.data() + from_;
        end_ = out_.data() + out_.size() - kSlack;
    }
    ~JsonBlock() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
    JsonBlock(const JsonBlock&) = delete;
    JsonBlock& operator=(const JsonBlock&) = delete;

    // Makes sure of room for `n` more bytes, for a part whose size is known only as it comes.
    void Reserve(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
    }

    void Raw(std::string_view text) {
        CopyShort(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Char(char c) { *at_++ = c; }
    // Padding goes in whole stores of 32 spaces; the slack past the room takes the overrun.
    void Spaces(std::size_t n) { at_ = PutSpaces(at_, n); }
    static char* PutSpaces(char* at, std::size_t n) {
        static constexpr char kSpaces[33] = "                                ";
        for (std::size_t done = 0; done < n; done += 32) std::memcpy(at + done, kSpaces, 32);
        return at + n;
    }
    // `length` bytes at `at`: `lead` spaces, the text, then spaces, for length <= kPaddedRun:
    // one fixed run of spaces with the text copied over it. The run's stores reach
    // kPaddedRun bytes on, which the caller's room must cover.
    static constexpr std::size_t kPaddedRun = 96;
    static char* PutPadded(char* at, std::size_t lead, std::string_view text, std::size_t length) {
        static constexpr char kSpaces[kPaddedRun + 1] =
            "                                                                                                ";
        static_assert(sizeof kSpaces == kPaddedRun + 1);
        std::memcpy(at, kSpaces, kPaddedRun);
        CopyShort(at + lead, text.data(), text.size());
        return at + length;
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

    // For a writer that keeps the cursor in a local of its own: stores through a local
    // cursor cannot be taken for stores to the block, so it stays in a register where
    // at_ would be read back after every byte. Hand it back with SetCursor.
    char* Cursor() const { return at_; }
    const char* End() const { return end_; }
    char* Reserve(char* at, std::size_t n) {
        at_ = at;
        Reserve(n);
        return at_;
    }
    void SetCursor(char* at) { at_ = at; }

    static constexpr std::size_t kNumberBytes = 20;  // the longest long long, with its sign

private:
    static constexpr std::size_t kSlack = 32;  // what one store of Spaces may write past its count

    void Grow(std::size_t n) {
        const std::size_t written = static_cast<std::size_t>(at_ - out_.data());
        out_.resize(written + n + (written - from_) + kSlack);  // at least n, and the block doubles
        at_ = out_.data() + written;
        end_ = out_.data() + out_.size() - kSlack;
    }

    std::string& out_;
    std::size_t from_;
    char* at_;
    char* end_;
};

}  // namespace orvan::cast
