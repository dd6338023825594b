#include "cli/chart_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orvan::cli {

namespace {

// Cell (row, column) of each palace, both 0-based from the top left; the four centre
// cells belong to no palace.
struct CellRow { int row, column; };
// clang-format off
constexpr std::array<CellRow, kPalaceCount> kCells{{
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
// clang-format on
constexpr int kGridSize = 4;

bool IsCentre(int row, int column) { return row >= 1 && row <= 2 && column >= 1 && column <= 2; }

RingPos PalaceAt(int row, int column) {
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (kCells[i].row == row && kCells[i].column == column) return static_cast<RingPos>(i + 1);
    return kNoPos;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// U+0300..U+036F, the combining diacritical marks, are CC 80 .. CD AF in UTF-8.
bool IsCombiningMark(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return lead == 0xCC || (lead == 0xCD && next <= 0xAF);
}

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
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsContinuation(byte) || IsCombiningMark(text, i)) continue;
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

std::string Shown(std::string_view text, TextConverter convert) {
    return convert == nullptr ? std::string(text) : convert(text);
}

using CellLines = std::vector<std::string>;

CellLines PalaceLines(const PalaceBox& box, TextConverter convert, const PalaceExtras* extras) {
    CellLines lines;
    for (const PalaceLine& line : box.Lines()) {
        std::string shown(ScaledLead(line.lead), ' ');
        shown += Shown(line.text, convert);
        if (extras != nullptr && lines.size() < extras->lineSuffixes.size())
            shown += extras->lineSuffixes[lines.size()];
        lines.push_back(std::move(shown));
    }
    if (extras != nullptr)
        for (const ExtraLine& more : extras->moreLines) lines.push_back(Printable(more.text));
    return lines;
}

// The birth data, then the three centre texts, as the window labels them.
CellLines CentreLines(const ChartSheet& sheet, const ChartInput& in, TextConverter convert,
                      std::size_t width, const ChartExtras* extras) {
    auto label = [convert](std::string_view viqr) { return Shown(viqr, convert); };
    std::vector<std::string> lines = {
        label("Name: ") + in.name,
        label("Sex: ") + in.sex,
        label("A^m Lich:  Nga`y: ") + in.lunarDay + label("  Tha'ng: ") + in.lunarMonth +
            label("  Na(m: ") + in.yearStem + " " + in.yearBranch,
        label("Gio*`: ") + in.hour,
        "",
        label("Tuoi: ") + Shown(sheet.yinYangLabel, convert),
        label("Menh: ") + Shown(sheet.destinyElement, convert),
        label("Cuc:  ") + Shown(sheet.bureau, convert),
    };
    CellLines out;
    out.push_back("");
    if (extras != nullptr && !extras->centreLines.empty()) {
        lines.push_back("");
        lines.insert(lines.end(), extras->centreLines.begin(), extras->centreLines.end());
    }
    for (std::string& line : lines) out.push_back(FitWidth(Printable("  " + line), width));
    return out;
}

// A top border segment: "-- Dan ---...--- Thin --", or plain dashes.
std::string BorderSegment(RingPos pos, const ChartSheet& sheet, TextConverter convert,
                          std::size_t width, const ChartExtras* extras) {
    std::string segment;
    if (pos == kNoPos) return std::string(width, '-');
    segment = "-- ";
    segment += Name(BranchAt(pos));
    segment += ' ';
    if (extras != nullptr && !extras->palaces[static_cast<std::size_t>(pos - 1)].heading.empty()) {
        segment += Printable(extras->palaces[static_cast<std::size_t>(pos - 1)].heading);
        segment += ' ';
    }
    std::string right;
    if (const std::string& limit = sheet.SmallLimit(pos); !limit.empty())
        right = " " + FitWidth(Printable(Shown(limit, convert)), width / 2) + " --";
    const std::size_t used = DisplayWidth(segment) + DisplayWidth(right);
    segment.append(used < width ? width - used : 0, '-');
    segment += right;
    return segment;
}

void TrimRight(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte) && !IsCombiningMark(text, i)) ++columns;
    }
    return columns;
}

std::string RenderChartText(const ChartSheet& sheet, const ChartInput& input,
                            TextConverter convert, const ChartExtras* extras) {
    std::array<CellLines, kPalaceCount> palaces;
    std::size_t width = kMinCellWidth;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        CellLines& lines = palaces[static_cast<std::size_t>(pos - 1)] =
            PalaceLines(sheet.Palace(pos), convert,
                        extras != nullptr ? &extras->palaces[static_cast<std::size_t>(pos - 1)] : nullptr);
        for (const std::string& line : lines) width = std::max(width, DisplayWidth(line));
    }
    const std::size_t centreWidth = 2 * width + 1;
    const CellLines centre = CentreLines(sheet, input, convert, centreWidth, extras);

    std::array<std::size_t, kGridSize> heights{};
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const CellRow cell = kCells[static_cast<std::size_t>(pos - 1)];
        heights[static_cast<std::size_t>(cell.row)] = std::max(
            heights[static_cast<std::size_t>(cell.row)], palaces[static_cast<std::size_t>(pos - 1)].size());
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
            const RingPos pos = row < kGridSize ? PalaceAt(row, column) : kNoPos;
            border += BorderSegment(pos, sheet, convert, width, extras);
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

}  // namespace orvan::cli
