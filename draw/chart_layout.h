#pragma once
// One layout of the square chart for every painter (the terminal grid, the SVG picture, the
// window, its PNG and PDF): which cell holds which palace, what each palace shows and in
// which slot, the centre's rows with their captions, and where the layers' texts go. Every
// text here is finished display text; a painter only decides sizes, fonts, colours and
// whether the lunar date shares one line.
//
//   row 0:   Ty(4)   Ngo(5)  Mui(6)  Than(7)
//   row 1:   Thin(3) [ centre, rows 1-2, ] Dau(8)
//   row 2:   Mao(2)  [ columns 1-2     ] Tuat(9)
//   row 3:   Dan(1)  Suu(12) Ti(11)  Hoi(10)

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_sheet.h"
#include "reading/layer_texts.h"

namespace orvan::draw {

using reading::ChartExtras;
using reading::ExtraLine;
using reading::TextConverter;

inline constexpr int kGridSize = 4;

// Grid cell, both 0-based from the top left.
struct Cell {
    int row = 0;
    int column = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
Cell CellOf(RingPos pos);                 // pos in 1..12
RingPos PalaceAt(int row, int column);    // kNoPos for the centre's four cells and outside
bool IsCentre(int row, int column);

// Columns a text takes in a monospace view: UTF-8 continuation bytes and combining marks
// take none.
std::size_t DisplayWidth(std::string_view text);
// The byte at `i` begins a column: it is no UTF-8 continuation byte and starts no combining mark.
bool StartsColumn(std::string_view text, std::size_t i);

// One engine line of a palace: its spaces as counts, its text shown without them, and the
// brightness suffix a layer puts after it (with its leading space; "" for none).
struct DrawnLine {
    std::size_t lead = 0;
    std::string text;
    std::size_t trail = 0;
    std::string_view viqr;  // the engine's text, for painters that size cells by it
    std::string suffix;
};

// One palace cell. The header/footer slot carries the branch on the left, the palace stem
// of the layers after it (`heading`, "" without layers) and the small limit on the right;
// painters put that slot at the top (text grid) or the bottom (pictures).
struct PalaceDrawing {
    RingPos pos = kNoPos;
    Cell cell;
    std::string_view branchKey;  // the ASCII branch name, for attributes and keys
    std::string branch;          // the branch as shown
    std::string heading;
    std::string smallLimit;
    std::vector<DrawnLine> lines;       // the sheet's lines, in order
    std::vector<ExtraLine> moreLines;   // the layers' lines under them, styled by kind
    std::string layerName;              // the palace's name in the layer shown, "" for none
    bool layerPalace = false;           // the layer shown stands here
};

// The centre's rows in their order. A painter may set the three lunar-date fields on the
// lunar heading's line (text grid) or one per row (pictures); the rest are one row each.
enum class CentreField { Name, Sex, LunarDate, Day, Month, Year, Hour, Age, Destiny, Bureau };
struct CentreRow {
    CentreField field;
    std::string caption;  // with its colon, no trailing space ("Name:", "Họ tên:"); the lunar heading has none
    std::string value;    // "" for the lunar heading
};

struct ChartDrawing {
    std::array<PalaceDrawing, kPalaceCount> palaces;  // by RingPos - 1
    std::vector<CentreRow> centre;
    std::vector<std::string> centreLayerLines;        // the layers' lines under the centre rows
    bool layers = false;                              // extras were given
    std::string_view shownLayer;                      // the style of the layer shown; "" for none
};

// `convert` nullptr keeps the engine's VIQR bytes and its captions; a converter shows the
// engine texts through it, and the captions, branch names and input words (sex, hour item,
// stem and branch) in Vietnamese letters. `extras` are the layers' finished texts.
ChartDrawing LayoutChart(const ChartSheet& sheet, const ChartInput& input, TextConverter convert,
                         const ChartExtras* extras = nullptr);

// The row of `field`; every drawing has one of each.
const CentreRow& Row(const ChartDrawing& drawing, CentreField field);

}  // namespace orvan::draw
