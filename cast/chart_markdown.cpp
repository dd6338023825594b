#include "cast/chart_markdown.h"

// The sheet is built section by section from the cast and its layers, straight into the
// caller's buffer; every chart text goes through the caller's converter and then is escaped,
// because VIQR marks ("*", "`") are Markdown's emphasis and code marks. Keys are ASCII and
// stand in code spans.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <vector>

#include "birth/birth_words.h"
#include "birth/places.h"
#include "reading/birth_layers.h"
#include "reading/decade_layer.h"
#include "reading/month_layer.h"
#include "reading/rotated_names.h"
#include "reading/spelling.h"
#include "reading/star_keys.h"
#include "reading/stem_marks.h"

namespace orvan::cast {
namespace {

using namespace reading;

// What Markdown would read as markup inside a line of text takes a backslash; a control
// character (a typed name's line break) becomes a space, so a text never starts a line of
// its own.
enum class Mark : std::uint8_t { Plain, Escape, Space };
constexpr std::array<Mark, 256> kMarkdownBytes = [] {
    std::array<Mark, 256> bytes{};
    for (std::size_t c = 0; c < 0x20; ++c) bytes[c] = Mark::Space;
    bytes[0x7f] = Mark::Space;
    for (const char c : std::string_view("\\`*_[]<>|#")) bytes[static_cast<unsigned char>(c)] = Mark::Escape;
    return bytes;
}();

// Plain runs are copied whole.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Mark mark = kMarkdownBytes[static_cast<unsigned char>(text[i])];
        if (mark == Mark::Plain) continue;
        out.append(text.data() + run, i - run);
        if (mark == Mark::Escape) out += '\\';
        out += mark == Mark::Escape ? text[i] : ' ';
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// "TuPhuDongCung" -> "Tu Phu Dong Cung": a pattern's name where the sheet stays ASCII.
void AppendSpelledKey(std::string& out, std::string_view key) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] >= 'A' && key[i] <= 'Z' && i > 0) out += ' ';
        out += key[i];
    }
}

// A few hundred list items go into one buffer: each is written in place, piece by piece,
// so no item or line is a string of its own.
class Sheet {
public:
    Sheet(std::string& out, const Cast& cast, const Layers& layers, std::span<const PatternHit> patterns,
          PatternScope scope, TextConverter convert)
        : out_(out), cast_(cast), layers_(layers), patterns_(patterns), scope_(scope), convert_(convert) {
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            std::string& label = palaces_[static_cast<std::size_t>(pos - 1)];
            AppendNumber(label, pos);
            label += ' ';
            Show(label, Name(BranchAt(pos)));
        }
        for (std::size_t level = 0; level < levels_.size(); ++level)
            Show(levels_[level], LevelText(static_cast<Level>(level)));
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
    void Put(std::string_view text) { out_ += text; }
    void Escaped(std::string_view text) { AppendEscaped(out_, text); }
    // A chart text (VIQR) as the reader sees it, escaped. The table's own converter is read
    // straight into a kept buffer; any other makes its string.
    void Show(std::string& to, std::string_view viqr) {
        if (convert_ == nullptr) return AppendEscaped(to, viqr);
        if (convert_ != &ToVietnamese) return AppendEscaped(to, convert_(viqr));
        shown_.clear();
        AppendVietnamese(shown_, viqr);
        AppendEscaped(to, shown_);
    }
    void Show(std::string_view viqr) { Show(out_, viqr); }
    // A typed word (the sex, the hour item) as the views show it.
    void ShowInput(std::string_view text) {
        if (convert_ == nullptr) return Escaped(text);
        Escaped(DisplayText(text));
    }
    void Code(std::string_view key) {
        out_ += '`';
        out_ += key;
        out_ += '`';
    }
    void Number(long long value) { AppendNumber(out_, value); }
    void Palace(RingPos pos) {
        if (pos < 1 || pos > kPalaceCount) return Put("-");
        Put(palaces_[static_cast<std::size_t>(pos - 1)]);
    }
    // A star by its key, as the engine first spells it, with the key beside it.
    void Star(std::string_view key) {
        if (const int row = StarKeyRowOf(key); row >= 0) {
            Show(Trimmed(StarKeyRows()[static_cast<std::size_t>(row)].text));
            Put(" ");
        }
        Code(key);
    }
    void Stars(std::span<const std::string_view> keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) Put(", ");
            Star(keys[i]);
        }
    }
    void Line(std::string_view text) {
        out_ += text;
        out_ += '\n';
    }
    // A list item: Open writes the label, the value is written after it, and Close ends the
    // line, as "- Label:" when nothing was.
    std::size_t Open(std::string_view label) {
        out_ += "- ";
        out_ += label;
        out_ += ": ";
        return out_.size();
    }
    void Close(std::size_t valueAt) {
        if (out_.size() == valueAt) out_.pop_back();
        out_ += '\n';
    }
    // "- Label:", the head of the sub-list that follows.
    void ListHead(std::string_view label) {
        out_ += "- ";
        out_ += label;
        out_ += ":\n";
    }
    void TextItem(std::string_view label, std::string_view value) {
        const std::size_t at = Open(label);
        Put(value);
        Close(at);
    }
    void CodeItem(std::string_view label, std::string_view key) {
        Open(label);
        Code(key);
        Put("\n");
    }
    void PalaceItem(std::string_view label, RingPos pos) {
        Open(label);
        Palace(pos);
        Put("\n");
    }
    void ShownItem(std::string_view label, std::string_view viqr) {
        const std::size_t at = Open(label);
        Show(viqr);
        Close(at);
    }
    // "-" where nothing was written since `at`.
    void OrDash(std::size_t at) {
        if (out_.size() == at) Put("-");
    }

    void Title() {
        Put("# Chart: ");
        if (Trimmed(cast_.input.name).empty())
            Put("(no name)");
        else
            Show(cast_.input.name);
        Put("\n\nPositions are palaces 1 to 12, counted from Dan; names in code spans are stable keys.\n\n");
    }

    void Conventions() {
        Line("## Conventions");
        const LayerInput& extra = cast_.extra;
        // Named only when asked for, as on the other views: without it the chart is the engine's own.
        if (cast_.school.named || cast_.compare) CodeItem("School", cast_.school.Label());
        if (cast_.birth) {
            const BirthResult& b = *cast_.birth;
            Open("Calendar");
            Put(Word(cast_.calendarRule));
            Put(", the lunar calendar of UTC+");
            Number(b.calendarUtcOffset);
            Put("\n");
            const LocalTime& t = b.basis;
            Open("Hour basis");
            Put(Word(cast_.hourBasis));
            Put(", ");
            AppendTwoDigits(out_, t.hour);
            Put(":");
            AppendTwoDigits(out_, t.minute);
            Put("\n");
            if (b.place != nullptr) {
                Open("Place");
                Escaped(convert_ != nullptr ? b.place->name : b.place->asciiName);
                Put(", ");
                Code(b.place->zone);
                Put("\n");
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
        Put("\n");
        Open("Lunar date");
        Put("day ");
        at = out_.size();
        Show(in.lunarDay);
        OrDash(at);
        Put(", month ");
        at = out_.size();
        Show(in.lunarMonth);
        OrDash(at);
        if (c.leapMonth) Put(" (leap)");
        Put(", year ");
        Show(in.yearStem);
        Put(" ");
        Show(in.yearBranch);
        Put("\n");
        at = Open("Hour");
        ShowInput(in.hour);
        OrDash(at);
        Put("\n");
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
            Put("\n");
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
        Put("\n");
        if (c.napAm != nullptr) {
            Open("Nap am");
            Show(c.napAm->text);
            Put(" ");
            Code(c.napAm->key);
            Put("\n");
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
        Put("\n");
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
        Put("\n");
    }

    void Palaces() {
        const ChartSheet& sheet = cast_.sheet;
        const InputFacts facts = ReadInputFacts(cast_.input);
        if (facts.stem) ReadStemMarks(facts, sheet, *facts.stem, marks_, cast_.school.rules);
        const PalaceNameKeys names = RotatedPalaceNames(sheet.lifePalacePos);
        const DecadeList decades = DecadesOf(sheet);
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
            Put("\n");
            if (layers_.palaceStems) ShownItem("Stem", Name((*layers_.palaceStems)[p]));
            for (const DecadeStart& d : decades) {
                if (d.pos != pos) continue;
                Open("Decade");
                Put("ages ");
                Number(d.fromAge);
                Put("-");
                Number(d.fromAge + 9);
                Put("\n");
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
        Put("\n");
        Open("Flanks");
        Palace(r.flanks[0]);
        Put(", ");
        Palace(r.flanks[1]);
        Put("\n");
        PalaceItem("Secret harmony", r.secretHarmony);
        if (!r.borrowed.empty()) {
            Open("Borrowed from the opposite palace");
            Stars(r.borrowed);
            Put("\n");
        }
    }

    // Every line after the palace name in sheet order, but the blank ones and the decade
    // number (shown above): a star with its key and rating, a mark with the star it is on.
    void PalaceStars(RingPos pos, std::span<const PalaceLine> lines) {
        const PalaceRatings& ratings = layers_.brightness[static_cast<std::size_t>(pos - 1)];
        ListHead("Stars and marks");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string_view text = Trimmed(lines[i].text);
            if (text.empty() || std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            Put("  - ");
            Show(text);
            const std::string_view key = StarKeyOf(lines[i].text);
            if (!key.empty()) {
                Put(" ");
                Code(key);
            }
            for (const RatedLine& rated : ratings) {
                if (rated.line != i) continue;
                Put(" (");
                Put(levels_[static_cast<std::size_t>(rated.level)]);
                Put(")");
            }
            for (const StemMark& mark : marks_)
                if (mark.pos == pos && kMarkKeys[static_cast<std::size_t>(mark.mark)] == key) {
                    Put(" on ");
                    Star(mark.starKey);
                    break;
                }
            Put("\n");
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
            Put("\n");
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
                Put("\n");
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
        Put("\n");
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
        Put("\n");
    }

    void Timing() {
        const ViewingYearLayer& v = layers_.viewingYear;
        Put("## Viewing year ");
        Number(v.year);
        Put(" ");
        Show(Name(v.pillar.stem));
        Put(" ");
        Show(Name(v.pillar.branch));
        Put("\n");
        Open("Age");
        if (v.age)
            Number(*v.age);
        else
            Put("- (no birth year)");
        Put("\n");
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
            Put("\n");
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
            Put("\n");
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

    std::string& out_;
    const Cast& cast_;
    const Layers& layers_;
    std::span<const PatternHit> patterns_;
    PatternScope scope_;
    TextConverter convert_;
    std::array<std::string, kPalaceCount> palaces_;  // "1 Dần": each palace as it is cited
    std::array<std::string, static_cast<std::size_t>(Level::H) + 1> levels_;  // each level as it is shown
    std::string shown_;                             // a text in Vietnamese letters, before escaping
    std::vector<StemMark> marks_;
};

// About what a sheet of a full chart takes, so that it is written without growing.
constexpr std::size_t kSheetBytes = 16 * 1024;

}  // namespace

void AppendChartMarkdown(std::string& out, const Cast& cast, TextConverter convert) {
    out.reserve(out.size() + kSheetBytes);
    // The sheet always shows the layers and the patterns; the cast may have been asked
    // for neither (an MCP call whose JSON stays without them).
    if (!cast.hasLayers) {
        Layers own;
        LayerInput extra = cast.extra;
        if (cast.birth) ApplyBirthMoment(*cast.birth, extra);
        if (!extra.patterns) extra.patterns = PatternScope::Confirmed;
        ReadLayers(cast.input, cast.sheet, extra, own);
        Sheet(out, cast, own, own.patterns, own.patternScope.value_or(PatternScope::Confirmed), convert).Write();
    } else if (!cast.layers.patternScope) {
        std::vector<PatternHit> patterns;
        ReadPatterns(cast.sheet, ReadInputFacts(cast.input).stem, cast.layers.brightnessTable, PatternScope::Confirmed,
                     patterns);
        Sheet(out, cast, cast.layers, patterns, PatternScope::Confirmed, convert).Write();
    } else {
        Sheet(out, cast, cast.layers, cast.layers.patterns, *cast.layers.patternScope, convert).Write();
    }
}

}  // namespace orvan::cast
