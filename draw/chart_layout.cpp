#include "draw/chart_layout.h"

// Reads the sheet, the input and the layers' texts; writes only the drawing.

#include "reading/spelling.h"

namespace orvan::draw {
namespace {

// Cell of each palace, by RingPos; the four centre cells belong to no palace.
// clang-format off
constexpr std::array<Cell, kPalaceCount> kCells{{
    // row col      RingPos
    {3, 0},      //  1 Dan
    {2, 0},      //  2 Mao
    {1, 0},      //  3 Thin
    {0, 0},      //  4 Ty
    {0, 1},      //  5 Ngo
    {0, 2},      //  6 Mui
    {0, 3},      //  7 Than
    {1, 3},      //  8 Dau
    {2, 3},      //  9 Tuat
    {3, 3},      // 10 Hoi
    {3, 2},      // 11 Ti
    {3, 1},      // 12 Suu
}};

// The centre's captions as the engine's view writes them; the Vietnamese view takes the
// window's row of each, so every surface words them alike.
struct CaptionRow { CentreField field; std::string_view viqr; };
constexpr std::array<CaptionRow, 10> kCaptions{{
    {CentreField::Name,      "Name:"   },
    {CentreField::Sex,       "Sex:"    },
    {CentreField::LunarDate, "A^m Lich"},
    {CentreField::Day,       "Nga`y:"  },
    {CentreField::Month,     "Tha'ng:" },
    {CentreField::Year,      "Na(m:"   },
    {CentreField::Hour,      "Gio*`:"  },
    {CentreField::Age,       "Tuoi:"   },
    {CentreField::Destiny,   "Menh:"   },
    {CentreField::Bureau,    "Cuc:"    },
}};
// clang-format on


class Shower {
public:
    explicit Shower(TextConverter convert) : convert_(convert) {}
    // An engine text.
    std::string Engine(std::string_view viqr) const {
        return convert_ != nullptr ? convert_(viqr) : std::string(viqr);
    }
    // A caption or an input word: the window's wording in Vietnamese letters.
    std::string Word(std::string_view viqr) const {
        return convert_ != nullptr ? reading::DisplayText(viqr) : std::string(viqr);
    }
    // An hour text: an item of the window's list, or any text whose "(branch)" names its
    // hour (the initial input's "11:00 - 12:59 (Ti)"), the branch in letters.
    std::string Hour(std::string_view viqr) const {
        std::string shown = Word(viqr);
        if (convert_ == nullptr || shown != viqr) return shown;
        const std::size_t open = viqr.rfind('(');
        const std::size_t close = viqr.rfind(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) return shown;
        const std::string_view inside = viqr.substr(open + 1, close - open - 1);
        if (!FindBranch(inside)) return shown;
        return std::string(viqr.substr(0, open + 1)) + reading::ToVietnamese(inside) + std::string(viqr.substr(close));
    }

private:
    TextConverter convert_;
};

std::vector<CentreRow> CentreRows(const ChartSheet& sheet, const ChartInput& in, const Shower& show) {
    auto value = [&](CentreField field) -> std::string {
        switch (field) {
            case CentreField::Name: return show.Engine(in.name);
            case CentreField::Sex: return show.Word(in.sex);
            case CentreField::LunarDate: return {};
            case CentreField::Day: return in.lunarDay;
            case CentreField::Month: return in.lunarMonth;
            case CentreField::Year: return show.Word(in.yearStem) + " " + show.Word(in.yearBranch);
            case CentreField::Hour: return show.Hour(in.hour);
            case CentreField::Age: return show.Engine(sheet.yinYangLabel);
            case CentreField::Destiny: return show.Engine(sheet.destinyElement);
            case CentreField::Bureau: return show.Engine(sheet.bureau);
        }
        return {};
    };
    std::vector<CentreRow> rows;
    rows.reserve(kCaptions.size());
    for (const CaptionRow& c : kCaptions) rows.push_back({c.field, show.Word(c.viqr), value(c.field)});
    return rows;
}

PalaceDrawing Palace(RingPos pos, const ChartSheet& sheet, const Shower& show, const ChartExtras* extras) {
    const std::size_t p = static_cast<std::size_t>(pos - 1);
    const reading::PalaceExtras* more = extras != nullptr ? &extras->palaces[p] : nullptr;
    PalaceDrawing d;
    d.pos = pos;
    d.cell = kCells[p];
    d.branchKey = Name(BranchAt(pos));
    d.branch = show.Word(d.branchKey);
    if (more != nullptr) d.heading = more->heading;
    d.smallLimit = show.Engine(sheet.SmallLimit(pos));
    for (const PalaceLine& line : sheet.Palace(pos).Lines()) {
        DrawnLine drawn{line.lead, show.Engine(line.text), line.trail, line.text, {}};
        if (more != nullptr && d.lines.size() < more->lineSuffixes.size())
            drawn.suffix = more->lineSuffixes[d.lines.size()];
        d.lines.push_back(std::move(drawn));
    }
    if (more != nullptr) d.moreLines = more->moreLines;
    return d;
}

}  // namespace

Cell CellOf(RingPos pos) { return kCells[static_cast<std::size_t>(pos - 1)]; }

bool IsCentre(int row, int column) { return row >= 1 && row <= 2 && column >= 1 && column <= 2; }

RingPos PalaceAt(int row, int column) {
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (kCells[i] == Cell{row, column}) return static_cast<RingPos>(i + 1);
    return kNoPos;
}

bool StartsColumn(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) return false;  // a continuation byte
    // U+0300..U+036F, the combining diacritical marks, are CC 80 .. CD AF in UTF-8.
    if (i + 1 >= text.size()) return true;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return !(byte == 0xCC || (byte == 0xCD && next <= 0xAF));
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t columns = 0;
    // Most texts are VIQR or spaces: an ASCII byte always starts a column.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x80 || StartsColumn(text, i)) ++columns;
    return columns;
}

ChartDrawing LayoutChart(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                         const ChartExtras* extras) {
    const Shower show(convert);
    ChartDrawing d;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        d.palaces[static_cast<std::size_t>(pos - 1)] = Palace(pos, sheet, show, extras);
    d.centre = CentreRows(sheet, input, show);
    if (extras != nullptr) d.centreLayerLines = extras->centreLines;
    d.layers = extras != nullptr;
    return d;
}

const CentreRow& Row(const ChartDrawing& drawing, CentreField field) {
    for (const CentreRow& row : drawing.centre)
        if (row.field == field) return row;
    return drawing.centre.front();  // unreachable: LayoutChart writes every field
}

}  // namespace orvan::draw
