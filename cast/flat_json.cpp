#include "cast/flat_json.h"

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
        const auto lead = static_cast<unsigned char>(s_[i_]);
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i_ + static_cast<std::size_t>(extra) >= s_.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i_ += static_cast<std::size_t>(extra) + 1;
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
