#include "chart/viqr_unicode.h"

// One pass over the text, a syllable at a time: the letters of a syllable and the marks
// written after them are gathered, then written out with the tone on its vowel.

#include <array>
#include <cstdint>
#include <vector>

namespace orvan {
namespace {

enum class Mark : std::uint8_t { None, Breve, Circumflex, Horn, Stroke };

// The tone characters, in the order of the tone columns of kVowels (column 0 is no tone).
inline constexpr std::string_view kToneChars = "'`?~.";
inline constexpr std::size_t kToneCount = kToneChars.size() + 1;

// Every vowel with its precomposed (NFC) forms.
struct VowelRow {
    char base;
    Mark mark;
    std::array<std::string_view, kToneCount> lower;
    std::array<std::string_view, kToneCount> upper;
};

// clang-format off
constexpr std::array<VowelRow, 12> kVowels{{
    //                      none acute grave hook tilde dot      none acute grave hook tilde dot
    {'a', Mark::None,       {"a", "á", "à", "ả", "ã", "ạ"},     {"A", "Á", "À", "Ả", "Ã", "Ạ"}},
    {'a', Mark::Breve,      {"ă", "ắ", "ằ", "ẳ", "ẵ", "ặ"},     {"Ă", "Ắ", "Ằ", "Ẳ", "Ẵ", "Ặ"}},
    {'a', Mark::Circumflex, {"â", "ấ", "ầ", "ẩ", "ẫ", "ậ"},     {"Â", "Ấ", "Ầ", "Ẩ", "Ẫ", "Ậ"}},
    {'e', Mark::None,       {"e", "é", "è", "ẻ", "ẽ", "ẹ"},     {"E", "É", "È", "Ẻ", "Ẽ", "Ẹ"}},
    {'e', Mark::Circumflex, {"ê", "ế", "ề", "ể", "ễ", "ệ"},     {"Ê", "Ế", "Ề", "Ể", "Ễ", "Ệ"}},
    {'i', Mark::None,       {"i", "í", "ì", "ỉ", "ĩ", "ị"},     {"I", "Í", "Ì", "Ỉ", "Ĩ", "Ị"}},
    {'o', Mark::None,       {"o", "ó", "ò", "ỏ", "õ", "ọ"},     {"O", "Ó", "Ò", "Ỏ", "Õ", "Ọ"}},
    {'o', Mark::Circumflex, {"ô", "ố", "ồ", "ổ", "ỗ", "ộ"},     {"Ô", "Ố", "Ồ", "Ổ", "Ỗ", "Ộ"}},
    {'o', Mark::Horn,       {"ơ", "ớ", "ờ", "ở", "ỡ", "ợ"},     {"Ơ", "Ớ", "Ờ", "Ở", "Ỡ", "Ợ"}},
    {'u', Mark::None,       {"u", "ú", "ù", "ủ", "ũ", "ụ"},     {"U", "Ú", "Ù", "Ủ", "Ũ", "Ụ"}},
    {'u', Mark::Horn,       {"ư", "ứ", "ừ", "ử", "ữ", "ự"},     {"Ư", "Ứ", "Ừ", "Ử", "Ữ", "Ự"}},
    {'y', Mark::None,       {"y", "ý", "ỳ", "ỷ", "ỹ", "ỵ"},     {"Y", "Ý", "Ỳ", "Ỷ", "Ỹ", "Ỵ"}},
}};
// clang-format on

constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// One letter as written: its ASCII form, which keeps the case, and the mark put on it.
struct Letter {
    char ascii;
    Mark mark;
};

bool IsVowel(const Letter& l) {
    if (l.mark == Mark::Stroke) return false;
    const char c = Lower(l.ascii);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// The mark that '*', '^' or '(' puts on a letter; None where it does not fit.
Mark ModifierFor(char modifier, char letter) {
    const char c = Lower(letter);
    switch (modifier) {
        case '*': return (c == 'o' || c == 'u') ? Mark::Horn : Mark::None;
        case '^': return (c == 'a' || c == 'e' || c == 'o') ? Mark::Circumflex : Mark::None;
        case '(': return c == 'a' ? Mark::Breve : Mark::None;
        default: return Mark::None;
    }
}

// Index of the letter that carries the tone, or -1 when the syllable has no vowel.
// Traditional placement: a vowel with a mark wins (the second of "u*o*"); of two plain
// vowels the first when the syllable ends there (hóa, thủy), else the second (hoàng); of
// three the middle (toái). The "i" of "gi" and the "u" of "qu" before a vowel belong to
// the consonant (giải, quả).
int ToneCarrier(const std::vector<Letter>& s) {
    const std::size_t n = s.size();
    std::size_t begin = 0;
    while (begin < n && !IsVowel(s[begin])) ++begin;
    if (begin == n) return -1;
    if (begin == 1 && begin + 1 < n && IsVowel(s[begin + 1]) && s[1].mark == Mark::None) {
        const char c0 = Lower(s[0].ascii);
        const char c1 = Lower(s[1].ascii);
        if ((c0 == 'g' && c1 == 'i') || (c0 == 'q' && c1 == 'u')) ++begin;
    }
    std::size_t end = begin;
    while (end < n && IsVowel(s[end])) ++end;
    for (std::size_t k = end; k-- > begin;) {
        if (s[k].mark != Mark::None) return static_cast<int>(k);
    }
    const std::size_t count = end - begin;
    if (count == 1) return static_cast<int>(begin);
    if (count >= 3) return static_cast<int>(begin + 1);
    return static_cast<int>(end < n ? begin + 1 : begin);
}

class Converter {
public:
    std::string Run(std::string_view viqr) {
        out_.reserve(viqr.size() * 2);
        for (std::size_t i = 0; i < viqr.size(); ++i) {
            const char c = viqr[i];
            if (c == '-' && i + 1 < viqr.size() && Lower(viqr[i + 1]) == 'd') {
                Flush();  // the stroked D always starts a syllable
                letters_.push_back({viqr[i + 1], Mark::Stroke});
                ++i;
            } else if (IsAsciiLetter(c)) {
                letters_.push_back({c, Mark::None});
            } else if (c == '*' || c == '^' || c == '(') {
                AddModifier(c);
            } else if (const std::size_t t = kToneChars.find(c); t != std::string_view::npos) {
                AddTone(c, t + 1);
            } else {
                Flush();
                out_ += c;
            }
        }
        Flush();
        return std::move(out_);
    }

private:
    void AddModifier(char c) {
        if (!letters_.empty()) {
            Letter& last = letters_.back();
            const Mark mark = ModifierFor(c, last.ascii);
            if (last.mark == Mark::None && mark != Mark::None) {
                last.mark = mark;
                return;
            }
        }
        if (c == '(') {  // no breve: a parenthesis, which ends the syllable
            Flush();
            out_ += c;
            return;
        }
        KeepAfterDigit(c);
    }

    void AddTone(char c, std::size_t column) {
        if (letters_.empty()) {
            KeepAfterDigit(c);
        } else if (tone_ == 0) {
            tone_ = column;  // a second tone in the same syllable is dropped
        }
    }

    // A mark outside any syllable fits no letter and is dropped, except right after a
    // digit, where it can only be punctuation.
    void KeepAfterDigit(char c) {
        if (letters_.empty() && !out_.empty() && IsDigit(out_.back())) out_ += c;
    }

    void Flush() {
        if (letters_.empty()) return;
        const int carrier = tone_ != 0 ? ToneCarrier(letters_) : -1;
        for (std::size_t k = 0; k < letters_.size(); ++k) {
            Emit(letters_[k], static_cast<int>(k) == carrier ? tone_ : 0);
        }
        letters_.clear();
        tone_ = 0;
    }

    void Emit(const Letter& l, std::size_t tone) {
        if (l.mark == Mark::Stroke) {
            out_ += IsUpper(l.ascii) ? "Đ" : "đ";
            return;
        }
        if (IsVowel(l)) {
            for (const VowelRow& row : kVowels) {
                if (row.base == Lower(l.ascii) && row.mark == l.mark) {
                    out_ += IsUpper(l.ascii) ? row.upper[tone] : row.lower[tone];
                    return;
                }
            }
        }
        out_ += l.ascii;
    }

    std::string out_;
    std::vector<Letter> letters_;
    std::size_t tone_ = 0;  // column of kVowels, 0 for none
};

}  // namespace

std::string ViqrToUnicode(std::string_view viqr) { return Converter().Run(viqr); }

}  // namespace orvan
