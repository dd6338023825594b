#include "cast/chart_markdown.h"

// The sheet is built section by section from the cast and its layers, straight into the
// caller's buffer; every chart text goes through the caller's converter and then is escaped,
// because VIQR marks ("*", "`") are Markdown's emphasis and code marks. Keys are ASCII and
// stand in code spans.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "birth/birth_words.h"
#include "birth/places.h"
#include "chart/utf8.h"
#include "reading/birth_layers.h"
#include "reading/decade_layer.h"
#include "reading/month_layer.h"
#include "reading/rotated_names.h"
#include "reading/spelling.h"
#include "reading/star_keys.h"
#include "reading/stem_marks.h"
#include "reading/text_hash.h"

namespace orvan::cast {
namespace {

using namespace reading;

// What one byte of a text becomes: at most seven bytes, copied as eight and counted.
struct Piece {
    std::array<char, 8> bytes{};
    std::size_t size = 0;
    constexpr void Add(char c) { bytes[size++] = c; }
};
using PieceTable = std::array<Piece, 256>;

// Appends a byte as a JSON writer escapes it inside a string: quote, backslash and control
// characters; the rest as it is.
constexpr void AddJson(Piece& piece, unsigned char c) {
    constexpr std::string_view kHex = "0123456789abcdef";
    constexpr std::string_view kShort = "\"\"\\\\\bb\ff\nn\rr\tt";  // byte, then its letter
    for (std::size_t i = 0; i < kShort.size(); i += 2)
        if (kShort[i] == static_cast<char>(c)) {
            piece.Add('\\');
            piece.Add(kShort[i + 1]);
            return;
        }
    if (c >= 0x20) return piece.Add(static_cast<char>(c));
    for (const char d : {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]}) piece.Add(d);
}

// What Markdown would read as markup inside a line of text takes a backslash; a control
// character (a typed name's line break) becomes a space, so a text never starts a line of
// its own. With `json`, the result is escaped again as the inside of a JSON string.
constexpr PieceTable MakeTable(bool markdown, bool json) {
    PieceTable table{};
    for (std::size_t b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        Piece piece;
        const auto add = [&](unsigned char d) {
            if (json)
                AddJson(piece, d);
            else
                piece.Add(static_cast<char>(d));
        };
        if (markdown && (c < 0x20 || c == 0x7f)) {
            add(' ');
        } else {
            if (markdown && std::string_view("\\`*_[]<>|#").find(static_cast<char>(c)) != std::string_view::npos)
                add('\\');
            add(c);
        }
        table[b] = piece;
    }
    return table;
}
constexpr PieceTable kMarkdown = MakeTable(true, false);
constexpr PieceTable kMarkdownInJson = MakeTable(true, true);
constexpr PieceTable kJson = MakeTable(false, true);
static_assert(kMarkdown['*'].size == 2 && kMarkdownInJson['\\'].size == 4 && kJson[1].size == 6);

// A row of the spelling table as the sheet writes it, in both of its forms.
struct EscapedRow {
    std::string markdown;
    std::string inJson;
    bool utf8 = true;
};

// Every row escaped once for the process, read-only after that.
const std::vector<EscapedRow>& EscapedSpellings();

// The sheet's buffer: the caller's string, grown ahead of the writing and cut to what was
// written at the end, so a piece is a copy at a pointer. With `json` every text is written
// as the inside of a JSON string (a line's end as \n); Valid() then says whether every
// text was UTF-8, as a JSON string must be.
class Sink {
public:
    Sink(std::string& out, bool json) : out_(out), start_(out.size()), json_(json) { Grow(0); }
    ~Sink() { out_.resize(Size()); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    std::size_t Size() const { return static_cast<std::size_t>(at_ - out_.data()); }
    bool Valid() const { return valid_; }
    bool InJson() const { return json_; }
    // Texts written earlier into another buffer, whose validity still counts here.
    void Note(bool utf8) { valid_ = valid_ && utf8; }
    void Rewind(std::size_t size) { at_ = out_.data() + size; }
    std::string_view Since(std::size_t size) const { return {out_.data() + size, Size() - size}; }
    void PopBack() { --at_; }

    // Text of the writer's own, which needs no escaping.
    [[gnu::always_inline]] void Put(std::string_view text) {
        Room(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Put(char c) {
        Room(1);
        *at_++ = c;
    }
    void End() { json_ ? Put("\\n") : Put('\n'); }
    void Spaces(std::size_t count) {
        Room(count);
        std::memset(at_, ' ', count);
        at_ += count;
    }
    // A text written once in both escapes (a spelling row, a kept text).
    template <typename Written>
    void Shown(const Written& row) {
        Put(json_ ? row.inJson : row.markdown);
        valid_ = valid_ && (!json_ || row.utf8);
    }
    // A chart or typed text, escaped for Markdown.
    void Escaped(std::string_view text) { Write(text, json_ ? kMarkdownInJson : kMarkdown); }
    // A key or table word, as it is in Markdown.
    void Verbatim(std::string_view text) {
        // Keys and table words are plain ASCII, which a JSON string holds as it is.
        const bool plain = !json_ || std::all_of(text.begin(), text.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
        });
        plain ? Put(text) : Write(text, kJson);
    }

private:
    void Write(std::string_view text, const PieceTable& table) {
        Room(text.size() * 7 + 8);
        char* at = at_;  // kept in a register: a byte written through it could be at_ itself
        unsigned char high = 0;
        for (const char c : text) {
            const Piece& piece = table[static_cast<unsigned char>(c)];
            std::memcpy(at, piece.bytes.data(), 8);
            at += piece.size;
            high |= static_cast<unsigned char>(c);
        }
        at_ = at;
        if (json_ && (high & 0x80) != 0) Check(text);
    }
    void Check(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                valid_ = false;
                return;
            }
            i += length;
        }
    }
    void Room(std::size_t n) {
        if (static_cast<std::size_t>(out_.data() + out_.size() - at_) < n) Grow(n);
    }
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t used = at_ == nullptr ? start_ : Size();
        out_.resize(std::max(used + n + kSheetBytes, out_.size() * 2));
        at_ = out_.data() + used;
    }

    // About what a sheet of a full chart takes, so that it is written without growing.
    static constexpr std::size_t kSheetBytes = 16 * 1024;

    std::string& out_;
    std::size_t start_;
    bool json_;
    bool valid_ = true;
    char* at_ = nullptr;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

const std::vector<EscapedRow>& EscapedSpellings() {
    static const std::vector<EscapedRow> rows = [] {
        std::vector<EscapedRow> escaped;
        for (const SpellingRow& row : SpellingRows()) {
            EscapedRow e;
            { Sink sink(e.markdown, false); sink.Escaped(row.vietnamese); }
            bool utf8 = false;
            {
                Sink sink(e.inJson, true);
                sink.Escaped(row.vietnamese);
                utf8 = sink.Valid();
            }
            e.utf8 = utf8;
            e.markdown.shrink_to_fit();  // the buffers were grown for a whole sheet
            e.inJson.shrink_to_fit();
            escaped.push_back(std::move(e));
        }
        return escaped;
    }();
    return rows;
}

void AppendNumber(Sink& out, long long value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void AppendTwoDigits(Sink& out, int value) {
    out.Put(static_cast<char>('0' + value / 10 % 10));
    out.Put(static_cast<char>('0' + value % 10));
}

// "TuPhuDongCung" -> "Tu Phu Dong Cung": a pattern's name where the sheet stays ASCII.
void AppendSpelledKey(Sink& out, std::string_view key) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] >= 'A' && key[i] <= 'Z' && i > 0) out.Put(' ');
        out.Verbatim(key.substr(i, 1));
    }
}

// A chart text (VIQR) as the reader sees it, escaped. The table's own converter is read
// straight from its rows escaped once; any other makes its string in `scratch`.
void WriteShown(Sink& out, std::string_view viqr, TextConverter convert, std::string& scratch) {
    if (convert == nullptr) return out.Escaped(viqr);
    if (convert != &ToVietnamese) return out.Escaped(convert(viqr));
    // A text of the table is copied as the table's row was escaped once; spaces need none.
    if (const PaddedSpelling spelled = FindPaddedSpelling(viqr); spelled.row != nullptr) {
        const EscapedRow& row = EscapedSpellings()[static_cast<std::size_t>(spelled.row - SpellingRows().data())];
        out.Spaces(spelled.lead);
        out.Shown(row);
        out.Spaces(spelled.trail);
        return;
    }
    scratch.clear();
    AppendVietnamese(scratch, viqr);
    out.Escaped(scratch);
}

void WriteCode(Sink& out, std::string_view key) {
    out.Put("`");
    out.Verbatim(key);
    out.Put("`");
}

// A star by its key, as the engine first spells it, with the key beside it.
void WriteStar(Sink& out, std::string_view key, TextConverter convert, std::string& scratch) {
    if (const int row = StarKeyRowOf(key); row >= 0) {
        WriteShown(out, Trimmed(StarKeyRows()[static_cast<std::size_t>(row)].text), convert, scratch);
        out.Put(" ");
    }
    WriteCode(out, key);
}

// The head of a palace's star line, "  - <text> `key`", and the key; `skipped` for a line the
// list leaves out (blank, or the decade number shown above).
struct LineHead {
    bool skipped = false;
    std::string_view key;
};
LineHead WriteLineHead(Sink& out, std::string_view engineText, TextConverter convert, std::string& scratch) {
    const std::string_view text = Trimmed(engineText);
    if (text.empty() || std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {true, {}};
    out.Put("  - ");
    WriteShown(out, text, convert, scratch);
    const std::string_view key = StarKeyOf(engineText);
    if (!key.empty()) {
        out.Put(" ");
        WriteCode(out, key);
    }
    return {false, key};
}

bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Pieces of the sheet in Vietnamese letters that depend on one text of the chart's tables
// only (a star line's head, a shown text, a star by its key), written once in both escapes
// and copied after that. Typed texts never come here; the number of table texts is small,
// and past kMaxKept a text is written as it comes, so the store stays bounded whatever the
// input.
struct KeptPiece {
    std::string text;  // what it was made from
    std::string markdown;
    std::string inJson;
    bool utf8 = true;
    LineHead head;  // for a star line
};

class KeptPieces {
public:
    // The piece of `text`, made by `make(sink, text)` (which returns its LineHead) the first
    // time; nullptr once the store is full.
    template <typename Make>
    const KeptPiece* Find(std::string_view text, Make make) {
        const std::uint32_t hash = TextHash(text);
        std::size_t s = hash & (kSlots - 1);
        for (; slots_[s].index != 0; s = (s + 1) & (kSlots - 1)) {
            if (slots_[s].hash != hash) continue;
            const KeptPiece& piece = kept_[slots_[s].index - 1u];
            if (SameBytes(piece.text, text)) return &piece;
        }
        if (kept_.size() >= kMaxKept) return nullptr;
        KeptPiece& piece = kept_.emplace_back();
        piece.text = text;
        { Sink sink(piece.markdown, false); piece.head = make(sink, text); }
        {
            Sink sink(piece.inJson, true);
            make(sink, text);
            piece.utf8 = sink.Valid();
        }
        piece.markdown.shrink_to_fit();  // the buffers were grown for a whole sheet
        piece.inJson.shrink_to_fit();
        slots_[s] = {hash, static_cast<std::uint32_t>(kept_.size())};
        return &piece;
    }

private:
    // A slot holds the text's hash beside its piece's index + 1, so a probe reads no piece
    // but the one that matches.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;
    };
    static constexpr std::size_t kSlots = 2048;
    static constexpr std::size_t kMaxKept = kSlots / 2;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    std::vector<KeptPiece> kept_;  // a found piece is used before the next is added
};

// One store per kind of piece, on each thread.
enum class PieceKind { Shown, StarLine, Star };
KeptPieces& Kept(PieceKind kind) {
    thread_local std::array<KeptPieces, 3> stores;
    return stores[static_cast<std::size_t>(kind)];
}

// A few hundred list items go into one buffer: each is written in place, piece by piece,
// so no item or line is a string of its own.
class Sheet {
public:
    Sheet(Sink& out, const Cast& cast, const Layers& layers, std::span<const PatternHit> patterns,
          PatternScope scope, TextConverter convert)
        : out_(out), cast_(cast), layers_(layers), patterns_(patterns), scope_(scope), convert_(convert) {
        // Written once, as they are shown, and copied wherever they are cited. With the
        // table's converter they are the same in every sheet: kept on each thread.
        if (convert_ != &ToVietnamese) {
            WriteCited(own_);
            cited_ = &own_;
            return;
        }
        thread_local std::array<std::optional<Cited>, 2> kept;  // in Markdown, in JSON
        std::optional<Cited>& mine = kept[out_.InJson() ? 1 : 0];
        if (!mine) WriteCited(mine.emplace());
        out_.Note(mine->utf8);
        cited_ = &*mine;
    }

    void Write() {
        Title();
        Conventions();
        Centre();
        Palaces();
        Patterns();
        Timing();
    }

private:
    // Each palace as it is cited ("1 Dần") and each level as it is shown.
    struct Cited {
        std::array<std::string, kPalaceCount> palaces;
        std::array<std::string, static_cast<std::size_t>(Level::H) + 1> levels;
        bool utf8 = true;
    };
    void WriteCited(Cited& cited) {
        const std::size_t at = out_.Size();
        const bool valid = out_.Valid();
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            AppendNumber(out_, pos);
            Put(" ");
            Show(Name(BranchAt(pos)));
            cited.palaces[static_cast<std::size_t>(pos - 1)] = out_.Since(at);
            out_.Rewind(at);
        }
        for (std::size_t level = 0; level < cited.levels.size(); ++level) {
            Show(LevelText(static_cast<Level>(level)));
            cited.levels[level] = out_.Since(at);
            out_.Rewind(at);
        }
        cited.utf8 = !valid || out_.Valid();
    }

    [[gnu::always_inline]] void Put(std::string_view text) { out_.Put(text); }
    void End() { out_.End(); }
    void Escaped(std::string_view text) { out_.Escaped(text); }
    void Verbatim(std::string_view text) { out_.Verbatim(text); }
    // A text of the chart's tables, copied as it was written the first time.
    void Show(std::string_view viqr) {
        if (convert_ == &ToVietnamese) {
            const KeptPiece* piece = Kept(PieceKind::Shown).Find(viqr, [](Sink& sink, std::string_view text) {
                std::string scratch;
                WriteShown(sink, text, &ToVietnamese, scratch);
                return LineHead{};
            });
            if (piece != nullptr) return out_.Shown(*piece);
        }
        WriteShown(out_, viqr, convert_, shown_);
    }
    // A typed text (the name, the lunar date as given): converted every time.
    void ShowTyped(std::string_view viqr) { WriteShown(out_, viqr, convert_, shown_); }
    // A typed word (the sex, the hour item) as the views show it.
    void ShowInput(std::string_view text) {
        if (convert_ == nullptr) return Escaped(text);
        Escaped(DisplayText(text));
    }
    void Code(std::string_view key) { WriteCode(out_, key); }
    void Number(long long value) { AppendNumber(out_, value); }
    void Palace(RingPos pos) {
        if (pos < 1 || pos > kPalaceCount) return Put("-");
        Put(cited_->palaces[static_cast<std::size_t>(pos - 1)]);
    }
    // A star by its key, as the engine first spells it, with the key beside it.
    void Star(std::string_view key) {
        if (convert_ == &ToVietnamese) {
            const KeptPiece* piece = Kept(PieceKind::Star).Find(key, [](Sink& sink, std::string_view k) {
                std::string scratch;
                WriteStar(sink, k, &ToVietnamese, scratch);
                return LineHead{};
            });
            if (piece != nullptr) return out_.Shown(*piece);
        }
        WriteStar(out_, key, convert_, shown_);
    }
    void Stars(std::span<const std::string_view> keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) Put(", ");
            Star(keys[i]);
        }
    }
    // A star line's head as WriteLineHead writes it.
    LineHead StarLineHead(std::string_view engineText) {
        const KeptPiece* piece =
            convert_ != &ToVietnamese ? nullptr
                                      : Kept(PieceKind::StarLine).Find(engineText, [](Sink& sink, std::string_view text) {
                                            std::string scratch;
                                            return WriteLineHead(sink, text, &ToVietnamese, scratch);
                                        });
        if (piece == nullptr) return WriteLineHead(out_, engineText, convert_, shown_);
        out_.Shown(*piece);
        return piece->head;
    }
    void Line(std::string_view text) {
        Put(text);
        End();
    }
    // A list item: Open writes the label, the value is written after it, and Close ends the
    // line, as "- Label:" when nothing was.
    std::size_t Open(std::string_view label) {
        Put("- ");
        Put(label);
        Put(": ");
        return out_.Size();
    }
    void Close(std::size_t valueAt) {
        if (out_.Size() == valueAt) out_.PopBack();
        End();
    }
    // "- Label:", the head of the sub-list that follows.
    void ListHead(std::string_view label) {
        Put("- ");
        Put(label);
        Put(":");
        End();
    }
    void TextItem(std::string_view label, std::string_view value) {
        const std::size_t at = Open(label);
        Verbatim(value);
        Close(at);
    }
    void CodeItem(std::string_view label, std::string_view key) {
        Open(label);
        Code(key);
        End();
    }
    void PalaceItem(std::string_view label, RingPos pos) {
        Open(label);
        Palace(pos);
        End();
    }
    void ShownItem(std::string_view label, std::string_view viqr) {
        const std::size_t at = Open(label);
        Show(viqr);
        Close(at);
    }
    // "-" where nothing was written since `at`.
    void OrDash(std::size_t at) {
        if (out_.Size() == at) Put("-");
    }

    void Title() {
        Put("# Chart: ");
        if (Trimmed(cast_.input.name).empty())
            Put("(no name)");
        else
            ShowTyped(cast_.input.name);
        End();
        End();
        Line("Positions are palaces 1 to 12, counted from Dan; names in code spans are stable keys.");
        End();
    }

    void Conventions() {
        Line("## Conventions");
        const LayerInput& extra = cast_.extra;
        // Named only when asked for, as on the other views: without it the chart is the engine's own.
        if (cast_.school.named || cast_.compare) CodeItem("School", cast_.school.Label());
        if (cast_.birth) {
            const BirthResult& b = *cast_.birth;
            Open("Calendar");
            Verbatim(Word(cast_.calendarRule));
            Put(", the lunar calendar of UTC+");
            Number(b.calendarUtcOffset);
            End();
            const LocalTime& t = b.basis;
            Open("Hour basis");
            Verbatim(Word(cast_.hourBasis));
            Put(", ");
            AppendTwoDigits(out_, t.hour);
            Put(":");
            AppendTwoDigits(out_, t.minute);
            End();
            if (b.place != nullptr) {
                Open("Place");
                Escaped(convert_ != nullptr ? b.place->name : b.place->asciiName);
                Put(", ");
                Code(b.place->zone);
                End();
            }
            TextItem("Late Ti (23:00-23:59)", Word(cast_.lateTi));
            TextItem("Leap month", extra.splitLeapMonth ? "split (days 16 on count as the next month)"
                                                        : "same (counts as the month it repeats)");
        } else {
            TextItem("Calendar", "none: the lunar date was given");
            TextItem("Hour basis", "none: the hour was given");
            TextItem("Late Ti (23:00-23:59)", "none: the hour was given");
            TextItem("Leap month", "counts as the month it repeats");
        }
        CodeItem("Brightness table", NameOf(layers_.brightnessTable));
        CodeItem("Month base", kMonthBaseNames[static_cast<std::size_t>(extra.monthBase)]);
        CodeItem("Patterns", scope_ == PatternScope::All ? "all" : "confirmed");
        Line("");
    }

    void Centre() {
        const ChartInput& in = cast_.input;
        const ChartSheet& sheet = cast_.sheet;
        const CentreLayer& c = layers_.centre;
        Line("## Centre");
        std::size_t at = Open("Sex");
        ShowInput(in.sex);
        OrDash(at);
        End();
        Open("Lunar date");
        Put("day ");
        at = out_.Size();
        ShowTyped(in.lunarDay);
        OrDash(at);
        Put(", month ");
        at = out_.Size();
        ShowTyped(in.lunarMonth);
        OrDash(at);
        if (c.leapMonth) Put(" (leap)");
        Put(", year ");
        ShowTyped(in.yearStem);
        Put(" ");
        ShowTyped(in.yearBranch);
        End();
        at = Open("Hour");
        ShowInput(in.hour);
        OrDash(at);
        End();
        if (c.solarDate) {
            Open("Solar date");
            Number(c.solarDate->year);
            Put("-");
            AppendTwoDigits(out_, c.solarDate->month);
            Put("-");
            AppendTwoDigits(out_, c.solarDate->day);
            if (c.clockTime) {
                Put(" ");
                AppendTwoDigits(out_, c.clockTime->hour);
                Put(":");
                AppendTwoDigits(out_, c.clockTime->minute);
            }
            End();
        }
        DashedItem("Yin-yang", sheet.yinYangLabel);
        DashedItem("Destiny element", sheet.destinyElement);
        DashedItem("Bureau", sheet.bureau);
        Open("Pillars (year / month / day / hour)");
        Pillar(c.year);
        Put(" / ");
        Pillar(c.month);
        Put(" / ");
        Pillar(c.day);
        Put(" / ");
        Pillar(c.hour);
        End();
        if (c.napAm != nullptr) {
            Open("Nap am");
            Show(c.napAm->text);
            Put(" ");
            Code(c.napAm->key);
            End();
        }
        KeyedItem("Life lord", c.lifeLord);
        KeyedItem("Body lord", c.bodyLord);
        if (c.destinyBureau.Known()) KeyedItem("Destiny and bureau", c.destinyBureau);
        if (c.yinYangHarmony.Known()) KeyedItem("Yin-yang and life palace", c.yinYangHarmony);
        PalaceItem("Life palace", sheet.lifePalacePos);
        Line("");
    }

    void DashedItem(std::string_view label, std::string_view viqr) {
        const std::size_t at = Open(label);
        Show(viqr);
        OrDash(at);
        End();
    }
    void Pillar(const std::optional<reading::Pillar>& p) {
        if (!p) return Put("-");
        Show(Name(p->stem));
        Put(" ");
        Show(Name(p->branch));
    }
    void KeyedItem(std::string_view label, const KeyedText& fact) {
        Open(label);
        if (fact.Known()) {
            Show(fact.text);
            Put(" ");
            Code(fact.key);
        } else {
            Put("-");
        }
        End();
    }

    void Palaces() {
        const ChartSheet& sheet = cast_.sheet;
        const InputFacts facts = ReadInputFacts(cast_.input);
        if (facts.stem) ReadStemMarks(facts, sheet, *facts.stem, marks_, cast_.school.rules);
        const PalaceNameKeys names = RotatedPalaceNames(sheet.lifePalacePos);
        const DecadeList& decades = layers_.decades;
        Line("## Palaces");
        Line("");
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            const std::size_t p = static_cast<std::size_t>(pos - 1);
            const std::span<const PalaceLine> lines = sheet.Palace(pos).Lines();
            Put("### ");
            Palace(pos);
            if (!lines.empty() && !Trimmed(lines[0].text).empty()) {
                Put(" - ");
                Show(Trimmed(lines[0].text));
            }
            if (!names[p].empty()) {
                Put(" ");
                Code(names[p]);
            }
            End();
            if (layers_.palaceStems) ShownItem("Stem", Name((*layers_.palaceStems)[p]));
            for (const DecadeStart& d : decades) {
                if (d.pos != pos) continue;
                Open("Decade");
                Put("ages ");
                Number(d.fromAge);
                Put("-");
                Number(d.fromAge + 9);
                End();
            }
            if (!sheet.SmallLimit(pos).empty()) ShownItem("Small limit", sheet.SmallLimit(pos));
            Sides(layers_.relations[p]);
            PalaceStars(pos, lines);
            Line("");
        }
    }

    void Sides(const PalaceRelations& r) {
        Open("Four sides");
        Palace(r.pos);
        Put("; trines ");
        Palace(r.trines[0]);
        Put(", ");
        Palace(r.trines[1]);
        Put("; opposite ");
        Palace(r.opposite);
        End();
        Open("Flanks");
        Palace(r.flanks[0]);
        Put(", ");
        Palace(r.flanks[1]);
        End();
        PalaceItem("Secret harmony", r.secretHarmony);
        if (!r.borrowed.empty()) {
            Open("Borrowed from the opposite palace");
            Stars(r.borrowed);
            End();
        }
    }

    // Every line after the palace name in sheet order, but the blank ones and the decade
    // number (shown above): a star with its key and rating, a mark with the star it is on.
    void PalaceStars(RingPos pos, std::span<const PalaceLine> lines) {
        const PalaceRatings& ratings = layers_.brightness[static_cast<std::size_t>(pos - 1)];
        ListHead("Stars and marks");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const LineHead head = StarLineHead(lines[i].text);
            if (head.skipped) continue;
            const std::string_view key = head.key;
            for (const RatedLine& rated : ratings) {
                if (rated.line != i) continue;
                Put(" (");
                Put(cited_->levels[static_cast<std::size_t>(rated.level)]);
                Put(")");
            }
            for (const StemMark& mark : marks_)
                if (mark.pos == pos && kMarkKeys[static_cast<std::size_t>(mark.mark)] == key) {
                    Put(" on ");
                    Star(mark.starKey);
                    break;
                }
            End();
        }
    }

    void Patterns() {
        Line("## Patterns");
        Line("");
        if (patterns_.empty()) {
            Line("None found.");
            Line("");
        }
        for (const PatternHit& hit : patterns_) {
            const PatternInfo& info = InfoOf(hit);
            Put("### ");
            if (convert_ != nullptr)
                Escaped(info.name);
            else
                AppendSpelledKey(out_, info.key);
            Put(" ");
            Code(info.key);
            End();
            CodeItem("Class", info.klass);
            CodeItem("Status", StatusName(info.status));
            std::array<RingPos, 6> palaces{};
            const std::size_t count = hit.Palaces(palaces);
            const std::size_t at = Open("Palaces");
            for (std::size_t k = 0; k < count; ++k) {
                if (k > 0) Put(", ");
                Palace(palaces[k]);
            }
            Close(at);
            ListHead("Conditions");
            for (const PatternCondition& c : hit.Conditions()) {
                Put("  - ");
                Escaped(c.text);
                Put(": ");
                Palace(c.palace);
                if (!c.Stars().empty()) {
                    Put(", ");
                    Stars(c.Stars());
                }
                End();
            }
            if (hit.Broken()) {
                const std::size_t by = Open("Broken by");
                bool first = true;
                for (const BreakingStar& b : hit.BrokenBy()) {
                    if (!first) Put(", ");
                    first = false;
                    Star(b.star);
                    Put(" at ");
                    Palace(b.palace);
                }
                Close(by);
            } else {
                TextItem("Broken", "no");
            }
            const std::size_t sources = Open("Sources");
            Escaped(info.sources);
            Close(sources);
            Line("");
        }
    }

    void Names(const PalaceNameKeys& names) {
        if (std::all_of(names.begin(), names.end(), [](std::string_view key) { return key.empty(); })) return;
        Open("Palace names");
        bool first = true;
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            const std::string_view key = names[static_cast<std::size_t>(pos - 1)];
            if (key.empty()) continue;
            if (!first) Put(", ");
            first = false;
            Palace(pos);
            Put(" ");
            Code(key);
        }
        End();
    }

    void Marks(const std::vector<StemMark>& marks) {
        if (marks.empty()) return;
        Open("Transformations");
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const StemMark& m = marks[i];
            if (i > 0) Put(", ");
            Star(kMarkKeys[static_cast<std::size_t>(m.mark)]);
            Put(" on ");
            Star(m.starKey);
            Put(" at ");
            Palace(m.pos);
        }
        End();
    }

    void Timing() {
        const ViewingYearLayer& v = layers_.viewingYear;
        Put("## Viewing year ");
        Number(v.year);
        Put(" ");
        Show(Name(v.pillar.stem));
        Put(" ");
        Show(Name(v.pillar.branch));
        End();
        Open("Age");
        if (v.age)
            Number(*v.age);
        else
            Put("- (no birth year)");
        End();
        PalaceItem("Decade palace", v.decadePos);
        PalaceItem("Small-limit palace", v.smallLimitPos);
        std::size_t at = Open("Flowing stars");
        for (std::size_t i = 0; i < v.stars.size(); ++i) {
            const FlowingStar& s = v.stars[i];
            if (i > 0) Put(", ");
            Show(s.text);
            Put(" ");
            Code(s.key);
            Put(" at ");
            Palace(s.pos);
        }
        Close(at);
        if (!v.marks.empty()) {
            Open("Transformations");
            for (std::size_t i = 0; i < v.marks.size(); ++i) {
                const YearMark& m = v.marks[i];
                if (i > 0) Put(", ");
                Show(m.text);
                Put(" ");
                Code(m.key);
                Put(" on ");
                Star(m.starKey);
                Put(" at ");
                Palace(m.pos);
            }
            End();
        }
        Names(layers_.yearPalaceNames);
        Line("");
        const DecadeLayer& d = layers_.decade;
        if (d.number != 0) {
            Put("## Decade ");
            Number(d.number);
            Put(", ages ");
            Number(d.fromAge);
            Put("-");
            Number(d.toAge);
            End();
            PalaceItem("Palace", d.pos);
            if (d.stem) ShownItem("Stem", Name(*d.stem));
            Marks(d.transformations);
            Names(d.palaceNames);
            Line("");
        }
        if (layers_.month) {
            const MonthLayer& m = *layers_.month;
            Put("## Month ");
            Number(m.month);
            Line(m.leap ? " (leap)" : "");
            PalaceItem("Palace", m.pos);
            Names(m.palaceNames);
            Line("");
        }
        if (layers_.day) {
            const DayLayer& day = *layers_.day;
            Put("## Day ");
            Number(day.day);
            Put(" of month ");
            Number(day.month);
            Line(day.leap ? " (leap)" : "");
            PalaceItem("Palace", day.pos);
            Names(day.palaceNames);
            Line("");
        }
    }

    Sink& out_;
    const Cast& cast_;
    const Layers& layers_;
    std::span<const PatternHit> patterns_;
    PatternScope scope_;
    TextConverter convert_;
    Cited own_;                    // the cited forms of another converter, for this sheet
    const Cited* cited_ = nullptr;  // own_, or the thread's kept forms
    std::string shown_;                             // a text in Vietnamese letters, before escaping
    std::vector<StemMark> marks_;
};

}  // namespace

namespace {

void WriteSheet(Sink& sink, const Cast& cast, TextConverter convert) {
    // The sheet always shows the layers and the patterns; the cast may have been asked
    // for neither (an MCP call whose JSON stays without them).
    if (!cast.hasLayers) {
        // Kept from sheet to sheet on each thread: ReadLayers reuses its lists and its cache.
        thread_local Layers own;
        LayerInput extra = cast.extra;
        if (cast.birth) ApplyBirthMoment(*cast.birth, extra);
        if (!extra.patterns) extra.patterns = PatternScope::Confirmed;
        ReadLayers(cast.input, cast.sheet, extra, own);
        Sheet(sink, cast, own, own.patterns, own.patternScope.value_or(PatternScope::Confirmed), convert).Write();
    } else if (!cast.layers.patternScope) {
        thread_local std::vector<PatternHit> patterns;
        ReadPatterns(cast.sheet, ReadInputFacts(cast.input).stem, cast.layers.brightnessTable, PatternScope::Confirmed,
                     patterns);
        Sheet(sink, cast, cast.layers, patterns, PatternScope::Confirmed, convert).Write();
    } else {
        Sheet(sink, cast, cast.layers, cast.layers.patterns, *cast.layers.patternScope, convert).Write();
    }
}

}  // namespace

void AppendChartMarkdown(std::string& out, const Cast& cast, TextConverter convert) {
    Sink sink(out, false);
    WriteSheet(sink, cast, convert);
}

bool AppendChartMarkdownInJson(std::string& out, const Cast& cast, TextConverter convert) {
    const std::size_t start = out.size();
    bool valid = false;
    {
        Sink sink(out, true);
        WriteSheet(sink, cast, convert);
        valid = sink.Valid();
    }
    if (!valid) out.resize(start);
    return valid;
}

}  // namespace orvan::cast
