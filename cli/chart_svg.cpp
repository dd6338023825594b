#include "cli/chart_svg.h"

// Draws the sheet as the window lays it out: palace cells around the edge of a 4 x 4 grid
// and the centre texts in the middle four cells. Reads the sheet and the input only.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "chart/utf8.h"
#include "chart/viqr_unicode.h"
#include "cli/chart_text.h"

namespace orvan::cli {
namespace {

// Cell of each palace in the 4 x 4 chart, row 1 at the top, by RingPos.
struct Cell {
    int row;
    int column;
};
// clang-format off
constexpr std::array<Cell, kPalaceCount> kPalaceCells{{
    // row col     RingPos
    {4, 1},     //  1 Dan, bottom-left corner
    {3, 1},     //  2 Mao
    {2, 1},     //  3 Thin
    {1, 1},     //  4 Ty, top-left corner
    {1, 2},     //  5 Ngo
    {1, 3},     //  6 Mui
    {1, 4},     //  7 Than, top-right corner
    {2, 4},     //  8 Dau
    {3, 4},     //  9 Tuat
    {4, 4},     // 10 Hoi, bottom-right corner
    {4, 3},     // 11 Ti
    {4, 2},     // 12 Suu
}};
// clang-format on

// Palace text: one column of a 10px monospace font is 6px (0.6 em).
inline constexpr int kAdvance = 6;
inline constexpr int kLineHeight = 13;
inline constexpr int kPad = 6;
// A cell is never smaller than the widest line ([59] "TRIE^.T") and the longest palace of
// an ordinary chart, so charts of different people have the same size.
inline constexpr int kMinColumns = 66;
inline constexpr int kMinLines = 16;
// Centre text: 14px, captions in a column of their own.
inline constexpr int kCentreLineHeight = 22;
inline constexpr int kCentreValueOffset = 96;

constexpr std::string_view kStyle =
    // Liberation Mono first: Chromium puts DejaVu Sans Mono's tone marks on the next letter.
    "text{font-family:'Liberation Mono','DejaVu Sans Mono',Consolas,monospace;"
    "font-size:10px;fill:#000}"
    "rect{fill:#fff;stroke:#000;stroke-width:1}"
    ".branch{fill:#777}"
    ".limit{fill:#036;text-anchor:end}"
    ".centre text{font-size:14px}"
    ".centre .caption{fill:#555}";
// Only a chart with layers carries these, so one without stays as it was.
constexpr std::string_view kLayerStyle =
    ".level{fill:#a40}"
    ".flowing{fill:#06c}"
    ".mark{fill:#080}"
    ".heading{fill:#777}";

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// Length of the well-formed UTF-8 sequence at `s` that XML takes as a character, 0 when
// the bytes there are none.
std::size_t XmlCharLength(std::string_view s) {
    const std::size_t length = Utf8SequenceLength(s);
    // U+FFFE and U+FFFF are no XML characters.
    if (length == 3 && s.substr(0, 2) == "\xEF\xBF" && static_cast<unsigned char>(s[2]) >= 0xBE) return 0;
    return length;
}

// Text content: markup characters escaped, control characters dropped, broken UTF-8
// replaced by U+FFFD.
void AppendXmlText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                default:
                    if (c >= 0x20 || c == '\t') out += static_cast<char>(c);
            }
            ++i;
        } else if (const std::size_t n = XmlCharLength(text.substr(i)); n != 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            AppendReplacement(out);
            ++i;
        }
    }
}

class SvgWriter {
public:
    SvgWriter(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
              const ChartExtras* extras)
        : sheet_(sheet), input_(input), convert_(convert), extras_(extras) {
        std::size_t columns = kMinColumns, lines = kMinLines;
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
            const PalaceBox& box = sheet.Palace(pos);
            const PalaceExtras* more = ExtrasOf(pos);
            lines = std::max(lines, box.Size() + (more != nullptr ? more->moreLines.size() : 0));
            for (std::size_t i = 0; i < box.Size(); ++i)
                columns = std::max(columns, box[i].Length() + SuffixColumns(more, i));
        }
        cellWidth_ = 2 * kPad + static_cast<int>(columns) * kAdvance;
        cellHeight_ = 2 * kPad + static_cast<int>(lines + 1) * kLineHeight;  // + footer line
    }

    std::string Write() {
        // One pixel of margin all round, so the outer frame is drawn whole.
        const std::string width = std::to_string(4 * cellWidth_ + 2);
        const std::string height = std::to_string(4 * cellHeight_ + 2);
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"" + width +
                "\" height=\"" + height + "\" viewBox=\"-1 -1 " + width + " " + height + "\">\n";
        out_ += "<style>";
        out_ += kStyle;
        if (extras_ != nullptr) out_ += kLayerStyle;
        out_ += "</style>\n";
        for (RingPos pos = 1; pos <= kPalaceCount; ++pos) WritePalace(pos);
        WriteCentre();
        out_ += "</svg>\n";
        return std::move(out_);
    }

private:
    void WritePalace(RingPos pos) {
        const Cell cell = kPalaceCells[static_cast<std::size_t>(pos - 1)];
        const int left = (cell.column - 1) * cellWidth_;
        const int top = (cell.row - 1) * cellHeight_;
        const std::string_view branch = Name(BranchAt(pos));
        out_ += "<g class=\"palace\" data-branch=\"";
        out_ += branch;
        out_ += "\">\n";
        Rect(left, top, cellWidth_, cellHeight_);
        int y = top + kPad + kLineHeight;
        const PalaceExtras* more = ExtrasOf(pos);
        const std::span<const PalaceLine> lines = sheet_.Palace(pos).Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const PalaceLine& line = lines[i];
            std::string text(line.text);
            text.append(line.trail, ' ');
            Text("", left + kPad + line.lead * kAdvance, y, text);
            if (SuffixColumns(more, i) != 0) {
                const std::size_t shown = line.lead + DisplayWidth(Shown(line.text)) + line.trail;
                Shown("level", left + kPad + static_cast<int>(shown) * kAdvance, y, more->lineSuffixes[i]);
            }
            y += kLineHeight;
        }
        if (more != nullptr)
            for (const ExtraLine& extra : more->moreLines) {
                Shown(extra.kind, left + kPad, y, extra.text);
                y += kLineHeight;
            }
        const int footer = top + cellHeight_ - kPad;
        Text("branch", left + kPad, footer, branch);
        if (more != nullptr && !more->heading.empty())
            Shown("heading", left + kPad + static_cast<int>(branch.size() + 1) * kAdvance, footer, more->heading);
        Text("limit", left + cellWidth_ - kPad, footer, sheet_.SmallLimit(pos));
        out_ += "</g>\n";
    }

    void WriteCentre() {
        struct Row {
            std::string_view caption;
            std::string value;
        };
        const Row rows[] = {
            {"Name:", input_.name},
            {"Sex:", input_.sex},
            {"A^m Lich", ""},
            {"Nga`y:", input_.lunarDay},
            {"Tha'ng:", input_.lunarMonth},
            {"Na(m:", input_.yearStem + " " + input_.yearBranch},
            {"Gio*`:", input_.hour},
            {"Tuoi:", sheet_.yinYangLabel},
            {"Menh:", sheet_.destinyElement},
            {"Cuc:", sheet_.bureau},
        };
        out_ += "<g class=\"centre\">\n";
        Rect(cellWidth_, cellHeight_, 2 * cellWidth_, 2 * cellHeight_);
        const int left = cellWidth_ + 4 * kPad;
        int y = cellHeight_ + 4 * kPad + kCentreLineHeight;
        for (const Row& row : rows) {
            Text("caption", left, y, row.caption);
            if (!row.value.empty()) Text("", left + kCentreValueOffset, y, row.value);
            y += kCentreLineHeight;
        }
        if (extras_ != nullptr)
            for (const std::string& line : extras_->centreLines) {
                Shown("", left, y, line);
                y += kCentreLineHeight;
            }
        out_ += "</g>\n";
    }

    void Rect(int x, int y, int width, int height) {
        out_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n";
    }

    // One text element at (x, y), in VIQR or converted; `cls` is empty for none.
    void Text(std::string_view cls, int x, int y, std::string_view text) {
        out_ += "<text";
        if (!cls.empty()) {
            out_ += " class=\"";
            out_ += cls;
            out_ += "\"";
        }
        out_ += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">";
        AppendXmlText(out_, Shown(text));
        out_ += "</text>\n";
    }

    // A text that is already in its display form.
    void Shown(std::string_view cls, int x, int y, std::string_view text) {
        const TextConverter saved = convert_;
        convert_ = nullptr;
        Text(cls, x, y, text);
        convert_ = saved;
    }

    std::string Shown(std::string_view text) const {
        return convert_ != nullptr ? convert_(text) : std::string(text);
    }

    const PalaceExtras* ExtrasOf(RingPos pos) const {
        return extras_ != nullptr ? &extras_->palaces[static_cast<std::size_t>(pos - 1)] : nullptr;
    }

    // Columns the suffix of line i takes, with the space before it; 0 for none.
    static std::size_t SuffixColumns(const PalaceExtras* more, std::size_t i) {
        if (more == nullptr || i >= more->lineSuffixes.size() || more->lineSuffixes[i].empty()) return 0;
        return DisplayWidth(more->lineSuffixes[i]);
    }

    const ChartSheet& sheet_;
    const ChartInput& input_;
    TextConverter convert_;
    const ChartExtras* extras_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::string out_;
};

}  // namespace

std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, bool unicode) {
    return SvgWriter(sheet, input, unicode ? &ViqrToUnicode : nullptr, nullptr).Write();
}

std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                           const ChartExtras* extras) {
    return SvgWriter(sheet, input, convert, extras).Write();
}

}  // namespace orvan::cli
