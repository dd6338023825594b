#include "draw/chart_text.h"

// Paints a laid-out chart as monospace text: borders with the header slot, palace lines
// with their leading spaces halved, and the centre spanning the middle four cells.

#include <algorithm>
#include <array>
#include <vector>

namespace orvan::draw {

namespace {


// Control characters would break the grid; user texts are shown with them as blanks.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// Cuts `text` to at most `width` columns, on a character boundary.
std::string FitWidth(std::string text, std::size_t width) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!StartsColumn(text, i)) continue;
        if (++columns > width) {
            text.resize(i);
            break;
        }
    }
    return text;
}

void Pad(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    const std::size_t used = DisplayWidth(text);
    if (used < width) out.append(width - used, ' ');
}

using CellLines = std::vector<std::string>;

CellLines PalaceLines(const PalaceDrawing& palace) {
    CellLines lines;
    for (const DrawnLine& line : palace.lines) {
        std::string shown(ScaledLead(line.lead), ' ');
        shown += line.text;  // trailing spaces are not shown: a suffix follows the text
        shown += line.suffix;
        lines.push_back(std::move(shown));
    }
    for (const ExtraLine& more : palace.moreLines) lines.push_back(Printable(more.text));
    return lines;
}

// The birth data with the lunar date on one line, then the three centre texts.
CellLines CentreLines(const ChartDrawing& d, std::size_t width) {
    auto row = [&d](CentreField field) -> const CentreRow& { return Row(d, field); };
    auto captioned = [&row](CentreField field, std::string_view gap = " ") {
        return row(field).caption + std::string(gap) + row(field).value;
    };
    std::vector<std::string> lines = {
        captioned(CentreField::Name),
        captioned(CentreField::Sex),
        row(CentreField::LunarDate).caption + ":  " + captioned(CentreField::Day) + "  " +
            captioned(CentreField::Month) + "  " + captioned(CentreField::Year),
        captioned(CentreField::Hour),
        "",
        captioned(CentreField::Age),
        captioned(CentreField::Destiny),
        captioned(CentreField::Bureau, "  "),
    };
    CellLines out;
    out.push_back("");
    if (!d.centreLayerLines.empty()) {
        lines.push_back("");
        lines.insert(lines.end(), d.centreLayerLines.begin(), d.centreLayerLines.end());
    }
    for (std::string& line : lines) out.push_back(FitWidth(Printable("  " + line), width));
    return out;
}

// A top border segment: "-- Dan ---...--- Thin --", or plain dashes.
std::string BorderSegment(const PalaceDrawing* palace, std::size_t width) {
    if (palace == nullptr) return std::string(width, '-');
    std::string segment = "-- ";
    segment += palace->branch;
    segment += ' ';
    if (!palace->heading.empty()) {
        segment += Printable(palace->heading);
        segment += ' ';
    }
    std::string right;
    if (!palace->smallLimit.empty()) right = " " + FitWidth(Printable(palace->smallLimit), width / 2) + " --";
    const std::size_t used = DisplayWidth(segment) + DisplayWidth(right);
    segment.append(used < width ? width - used : 0, '-');
    segment += right;
    return segment;
}

void TrimRight(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string RenderChartText(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                            const ChartExtras* extras) {
    return RenderChartText(LayoutChart(sheet, input, convert, extras));
}

std::string RenderChartText(const ChartDrawing& drawing) {
    std::array<CellLines, kPalaceCount> palaces;
    std::size_t width = kMinCellWidth;
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        palaces[p] = PalaceLines(drawing.palaces[p]);
        for (const std::string& line : palaces[p]) width = std::max(width, DisplayWidth(line));
    }
    const std::size_t centreWidth = 2 * width + 1;
    const CellLines centre = CentreLines(drawing, centreWidth);

    std::array<std::size_t, kGridSize> heights{};
    for (std::size_t p = 0; p < kPalaceCount; ++p) {
        const auto row = static_cast<std::size_t>(drawing.palaces[p].cell.row);
        heights[row] = std::max(heights[row], palaces[p].size());
    }
    // The centre spans rows 1 and 2 and the border between them.
    if (const std::size_t room = heights[1] + 1 + heights[2]; centre.size() > room)
        heights[2] += centre.size() - room;

    std::string out;
    std::size_t centreLine = 0;
    auto emitCentre = [&](std::string& row) {
        Pad(row, centreLine < centre.size() ? std::string_view(centre[centreLine]) : "", centreWidth);
        ++centreLine;
    };
    auto finish = [&out](std::string& row) {
        TrimRight(row);
        out += row;
        out += '\n';
    };
    auto palaceAt = [&drawing](int row, int column) -> const PalaceDrawing* {
        const RingPos pos = row < kGridSize ? PalaceAt(row, column) : kNoPos;
        return pos == kNoPos ? nullptr : &drawing.palaces[static_cast<std::size_t>(pos - 1)];
    };

    for (int row = 0; row <= kGridSize; ++row) {
        // The border above `row`; the last one closes the grid.
        std::string border;
        for (int column = 0; column < kGridSize; ++column) {
            if (row == 2 && column == 1) {
                border += '|';
                emitCentre(border);
                border += '|';
                ++column;
                continue;
            }
            if (column > 0 && !(row == 2 && column == 3)) border += '+';
            border += BorderSegment(palaceAt(row, column), width);
        }
        finish(border);
        if (row == kGridSize) break;

        for (std::size_t line = 0; line < heights[static_cast<std::size_t>(row)]; ++line) {
            std::string text;
            for (int column = 0; column < kGridSize; ++column) {
                if (column > 0) text += '|';
                if (IsCentre(row, column)) {
                    emitCentre(text);
                    ++column;
                    continue;
                }
                const CellLines& lines = palaces[static_cast<std::size_t>(PalaceAt(row, column) - 1)];
                Pad(text, line < lines.size() ? std::string_view(lines[line]) : "", width);
            }
            finish(text);
        }
    }
    return out;
}

}  // namespace orvan::draw
