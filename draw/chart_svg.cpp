#include "draw/chart_svg.h"

// Paints a laid-out chart: palace cells around the edge of a 4 x 4 grid and the centre
// texts in the middle four cells.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "chart/utf8.h"
#include "reading/spelling.h"

namespace orvan::draw {
namespace {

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
// A layer over time laid over the chart: its names small under the palace names, its palace
// framed, both in the layer's colour.
inline constexpr int kLayerNameHeight = 10;
struct ShownStyle { std::string_view layer; std::string_view colour; };
// clang-format off
constexpr std::array<ShownStyle, 4> kShownStyles{{
    {"decade", "#a0206e"},
    {"year",   "#06c"   },
    {"month",  "#2a7a2a"},
    {"day",    "#c60"   },
}};
// clang-format on

std::string ShownLayerStyle(std::string_view layer) {
    for (const ShownStyle& style : kShownStyles) {
        if (style.layer != layer) continue;
        std::string css = ".layer-name{font-size:9px;fill:";
        css += style.colour;
        css += "}.layer-mark{fill:";
        css += style.colour;
        css += "}rect.here{stroke:";
        css += style.colour;
        css += ";stroke-width:3}";
        return css;
    }
    return {};
}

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
    explicit SvgWriter(const ChartDrawing& drawing) : d_(drawing) {
        std::size_t columns = kMinColumns, lines = kMinLines;
        for (const PalaceDrawing& palace : d_.palaces) {
            lines = std::max(lines, palace.lines.size() + palace.moreLines.size());
            for (const DrawnLine& line : palace.lines)
                columns = std::max(columns, line.lead + line.viqr.size() + line.trail + DisplayWidth(line.suffix));
        }
        cellWidth_ = 2 * kPad + static_cast<int>(columns) * kAdvance;
        cellHeight_ = 2 * kPad + static_cast<int>(lines + 1) * kLineHeight;  // + footer line
        if (!d_.shownLayer.empty()) cellHeight_ += kLayerNameHeight;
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
        if (d_.layers) out_ += kLayerStyle;
        out_ += ShownLayerStyle(d_.shownLayer);
        out_ += "</style>\n";
        for (const PalaceDrawing& palace : d_.palaces) WritePalace(palace);
        WriteCentre();
        out_ += "</svg>\n";
        return std::move(out_);
    }

private:
    void WritePalace(const PalaceDrawing& palace) {
        const int left = palace.cell.column * cellWidth_;
        const int top = palace.cell.row * cellHeight_;
        out_ += "<g class=\"palace\" data-branch=\"";
        out_ += palace.branchKey;
        out_ += "\">\n";
        Rect(left, top, cellWidth_, cellHeight_, palace.layerPalace ? "here" : "");
        int y = top + kPad + kLineHeight;
        bool first = true;
        for (const DrawnLine& line : palace.lines) {
            std::string text = line.text;
            text.append(line.trail, ' ');
            Text("", left + kPad + static_cast<int>(line.lead) * kAdvance, y, text);
            if (!line.suffix.empty()) {
                const std::size_t shown = line.lead + DisplayWidth(line.text) + line.trail;
                Text("level", left + kPad + static_cast<int>(shown) * kAdvance, y, line.suffix);
            }
            y += kLineHeight;
            // Under the palace's own name, which is its first line.
            if (first && !palace.layerName.empty()) {
                Text("layer-name", left + kPad, y - kLineHeight + kLayerNameHeight, palace.layerName);
                y += kLayerNameHeight;
            }
            first = false;
        }
        for (const ExtraLine& extra : palace.moreLines) {
            Text(extra.kind, left + kPad, y, extra.text);
            y += kLineHeight;
        }
        const int footer = top + cellHeight_ - kPad;
        Text("branch", left + kPad, footer, palace.branch);
        if (!palace.heading.empty())
            Text("heading", left + kPad + static_cast<int>(DisplayWidth(palace.branch) + 1) * kAdvance, footer,
                 palace.heading);
        Text("limit", left + cellWidth_ - kPad, footer, palace.smallLimit);
        out_ += "</g>\n";
    }

    // One row per field, captions in a column of their own.
    void WriteCentre() {
        out_ += "<g class=\"centre\">\n";
        Rect(cellWidth_, cellHeight_, 2 * cellWidth_, 2 * cellHeight_);
        const int left = cellWidth_ + 4 * kPad;
        int y = cellHeight_ + 4 * kPad + kCentreLineHeight;
        for (const CentreRow& row : d_.centre) {
            Text("caption", left, y, row.caption);
            if (!row.value.empty()) Text("", left + kCentreValueOffset, y, row.value);
            y += kCentreLineHeight;
        }
        for (const std::string& line : d_.centreLayerLines) {
            Text("", left, y, line);
            y += kCentreLineHeight;
        }
        out_ += "</g>\n";
    }

    void Rect(int x, int y, int width, int height, std::string_view cls = {}) {
        out_ += "<rect";
        if (!cls.empty()) {
            out_ += " class=\"";
            out_ += cls;
            out_ += "\"";
        }
        out_ += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n";
    }

    // One text element at (x, y); `cls` is empty for none.
    void Text(std::string_view cls, int x, int y, std::string_view text) {
        out_ += "<text";
        if (!cls.empty()) {
            out_ += " class=\"";
            out_ += cls;
            out_ += "\"";
        }
        out_ += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">";
        AppendXmlText(out_, text);
        out_ += "</text>\n";
    }

    const ChartDrawing& d_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::string out_;
};

}  // namespace

std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, bool unicode) {
    return RenderChartSvg(sheet, input, unicode ? &reading::ToVietnamese : nullptr, nullptr);
}

std::string RenderChartSvg(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                           const ChartExtras* extras) {
    return RenderChartSvg(LayoutChart(sheet, input, convert, extras));
}

std::string RenderChartSvg(const ChartDrawing& drawing) { return SvgWriter(drawing).Write(); }

}  // namespace orvan::draw
