#include "cli/chart_svg.h"

// Draws the sheet as the window lays it out: palace cells around the edge of a 4 x 4 grid
// and the centre texts in the middle four cells. Reads the sheet and the input only.

#include <algorithm>
#include <array>
#include <string_view>

#include "chart/viqr_unicode.h"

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
    "text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
    "font-size:10px;fill:#000}"
    "rect{fill:#fff;stroke:#000;stroke-width:1}"
    ".branch{fill:#777}"
    ".limit{fill:#036;text-anchor:end}"
    ".centre text{font-size:14px}"
    ".centre .caption{fill:#555}";

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// Length of the well-formed UTF-8 sequence at `s`, 0 when the bytes there are none.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    // U+FFFE and U+FFFF are no XML characters.
    if (length == 3 && b0 == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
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
        } else if (const std::size_t n = Utf8SequenceLength(text.substr(i)); n != 0) {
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
    SvgWriter(const ChartSheet& sheet, const ChartInput& input, bool unicode)
        : sheet_(sheet), input_(input), unicode_(unicode) {
        std::size_t columns = kMinColumns, lines = kMinLines;
        for (const PalaceBox& box : sheet.palaces) {
            lines = std::max(lines, box.Size());
            for (const PalaceLine& line : box.Lines()) columns = std::max(columns, line.Length());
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
        for (const PalaceLine& line : sheet_.Palace(pos).Lines()) {
            std::string text(line.text);
            text.append(line.trail, ' ');
            Text("", left + kPad + line.lead * kAdvance, y, text);
            y += kLineHeight;
        }
        const int footer = top + cellHeight_ - kPad;
        Text("branch", left + kPad, footer, branch);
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
        AppendXmlText(out_, unicode_ ? ViqrToUnicode(text) : std::string(text));
        out_ += "</text>\n";
    }

    const ChartSheet& sheet_;
    const ChartInput& input_;
    const bool unicode_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::string out_;
};

}  // namespace

std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, bool unicode) {
    return SvgWriter(sheet, input, unicode).Write();
}

}  // namespace orvan::cli
