#include "cast/flat_json.h"

#include "chart/utf8.h"

namespace orvan::cast {
namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}

    void SkipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool Take(char c) {
        SkipSpace();
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    bool AtEnd() {
        SkipSpace();
        return i_ == s_.size();
    }
    char Peek() {
        SkipSpace();
        return i_ < s_.size() ? s_[i_] : '\0';
    }

    // A string with no escapes and no control characters, in well-formed UTF-8.
    bool PlainString(std::string_view& out) {
        if (!Take('"')) return false;
        const std::size_t from = i_;
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                out = s_.substr(from, i_ - from);
                return ++i_, true;
            }
            if (c == '\\' || c < 0x20) return false;
            if (c < 0x80) {
                ++i_;
            } else if (!Utf8Sequence()) {
                return false;
            }
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number(std::string_view& out) {
        SkipSpace();
        const std::size_t from = i_;
        if (Is('-')) ++i_;
        if (Is('0')) {
            ++i_;
        } else if (!Digits()) {
            return false;
        }
        if (Is('.') && (++i_, !Digits())) return false;
        if (Is('e') || Is('E')) {
            ++i_;
            if (Is('+') || Is('-')) ++i_;
            if (!Digits()) return false;
        }
        out = s_.substr(from, i_ - from);
        return true;
    }

private:
    bool Is(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool Digits() {
        const std::size_t from = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ > from;
    }
    // One multi-byte character: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8Sequence() {
        const std::size_t length = Utf8SequenceLength(s_.substr(i_));
        if (length < 2) return false;
        i_ += length;
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

bool ReadFlatObject(std::string_view line, FlatMember (&members)[kFlatMembers], std::size_t& count) {
    Scanner in(line);
    count = 0;
    if (!in.Take('{')) return false;
    if (in.Take('}')) return in.AtEnd();
    do {
        if (count == kFlatMembers) return false;
        FlatMember& m = members[count++];
        if (!in.PlainString(m.key) || !in.Take(':')) return false;
        m.isString = in.Peek() == '"';
        if (m.isString ? !in.PlainString(m.value) : !in.Number(m.value)) return false;
    } while (in.Take(','));
    return in.Take('}') && in.AtEnd();
}

}  // namespace orvan::cast
