/*
 * Checks the SVG chart by rendering it, parsing the result as XML and comparing what a viewer
 * would see with expected tables. Each test passes a sheet and an input to RenderChartSvg, and
 * ParseOrFail turns the returned text into a tree of Node values. Palaces and CentreTexts then
 * pick out the palace groups and the centre's texts by element name and class, so the assertions
 * never search the raw markup. The expected tables are indexed by ring position, counted from 1 in
 * RingPos and from 0 in the arrays. PalaceView points into the parsed tree, so the root must be
 * kept in a variable for as long as the views are used.
 */
#include "cli/chart_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/viqr_unicode.h"
#include "reading/spelling.h"

namespace orvan::cli {
namespace {

// A small XML reader that accepts only well-formed documents: one root element, matched
// tags, quoted attributes, known entities, no markup characters or control characters in
// text, valid UTF-8. Enough to hold the picture to what a browser's parser demands.
struct Node {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<Node> children;
    std::string text;  // the element's own character data, entities decoded

    // A missing attribute and an empty one look the same here. The class checks below rely on this
    // to recognise texts without a class. The static string gives the returned reference something
    // to refer to when nothing is found.
    const std::string& Attr(const std::string& key) const {
        static const std::string kNone;
        const auto it = attrs.find(key);
        return it == attrs.end() ? kNone : it->second;
    }
    // Reads the leading whole number: "12.5" gives 12, and a missing or non-numeric attribute
    // gives 0. That is why the tests assert that sizes are above 0 before they divide by them.
    int Number(const std::string& key) const { return std::atoi(Attr(key).c_str()); }
};

// Recursive descent over a view, with i_ as the one shared cursor. The methods that consume input
// leave i_ just after what they accepted, or at the stop byte in the case of CharData. The cursor
// is not rewound, so a reader serves for one call of Read.
class XmlReader {
public:
    explicit XmlReader(std::string_view doc) : s_(doc) {}

    // The root element, or nothing with `error` set.
    std::optional<Node> Read() {
        Node root;
        // Checked over the whole document first, because the scanning below works byte by byte. In
        // valid UTF-8 the bytes of a multi-byte character are all 0x80 or above, so none can be
        // taken for a '<', '&' or quote. The cursor has not moved yet, so this error reports byte
        // 0.
        if (!ValidUtf8()) {
            Fail("broken UTF-8");
            return std::nullopt;
        }
        // The declaration is recognised only at the very first byte, before any white space is
        // skipped, as XML requires.
        if (s_.starts_with("<?xml")) {
            const std::size_t end = s_.find("?>");
            if (end == std::string_view::npos) {
                Fail("open declaration");
                return std::nullopt;
            }
            i_ = end + 2;
        }
        SkipMisc();
        // Element has already set the error with its position, so nothing is added here.
        if (!Element(root)) return std::nullopt;
        SkipMisc();
        if (i_ != s_.size()) {
            Fail("content after the root element");
            return std::nullopt;
        }
        return root;
    }
    std::string error;

private:
    // Returns false so that a parsing step can record the reason and give up in one return
    // statement.
    bool Fail(const std::string& why) {
        error = why + " at byte " + std::to_string(i_);
        return false;
    }
    bool ValidUtf8() const {
        for (std::size_t k = 0; k < s_.size();) {
            const auto b = static_cast<unsigned char>(s_[k]);
            // The lead byte gives the sequence length. Continuation bytes (0x80 to 0xBF), 0xC0,
            // 0xC1 and anything above 0xF4 cannot start a character and give 0.
            const std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                                  : b >= 0xF0 && b <= 0xF4                ? 4 : 0;
            // The length test comes before the continuation bytes are read, so a sequence cut off
            // by the end of the document fails instead of reading past it.
            if (n == 0 || k + n > s_.size()) return false;
            for (std::size_t c = 1; c < n; ++c) {
                if ((static_cast<unsigned char>(s_[k + c]) & 0xC0) != 0x80) return false;
            }
            k += n;
        }
        return true;
    }
    void SkipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    void SkipMisc() {
        for (SkipSpace(); s_.substr(i_).starts_with("<!--"); SkipSpace()) {
            const std::size_t end = s_.find("-->", i_);
            i_ = end == std::string_view::npos ? s_.size() : end + 3;
        }
    }
    static bool NameChar(char c) {
        // The cast matters: isalnum is undefined for negative values, which a plain char may hold
        // for bytes from 0x80 up.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
    }
    // Returns an empty string without moving when no name starts here; the callers turn that into
    // an error.
    std::string Name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && NameChar(s_[i_])) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }
    // Character data up to `stop`, entities decoded; false on a stray '<', '&' or control.
    bool CharData(std::string& out, std::string_view stop) {
        // The stop byte is tested before '<' and is not consumed. With "<" as the stop, element
        // text simply ends there, while inside a quoted value the same byte is an error. Reaching
        // the end of the document also returns true, so callers must check i_ afterwards.
        while (i_ < s_.size() && stop.find(s_[i_]) == std::string_view::npos) {
            const char c = s_[i_];
            if (c == '<') return false;
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r') return false;
            if (c != '&') {
                out += c;
                ++i_;
                continue;
            }
            const std::size_t end = s_.find(';', i_);
            if (end == std::string_view::npos) return false;
            // For "&amp;" with the '&' at 0, the ';' is at 4 and the reference is the 3 bytes from
            // 1, "amp". The cursor then moves to 5.
            const std::string_view ref = s_.substr(i_ + 1, end - i_ - 1);
            static const std::map<std::string_view, char> kEntities{
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            const auto it = kEntities.find(ref);
            if (it == kEntities.end()) return false;  // no numeric references are written
            out += it->second;
            i_ = end + 1;
        }
        return true;
    }
    // Parses one element starting at its '<' and leaves the cursor after its end tag or "/>". The
    // first loop collects attributes until the start tag closes; the second gathers text, comments
    // and child elements until the matching end tag.
    bool Element(Node& node) {
        if (i_ >= s_.size() || s_[i_] != '<') return Fail("no element");
        ++i_;
        node.name = Name();
        if (node.name.empty()) return Fail("no element name");
        for (;;) {
            SkipSpace();
            if (s_.substr(i_).starts_with("/>")) {
                i_ += 2;
                return true;
            }
            if (i_ < s_.size() && s_[i_] == '>') break;
            const std::string key = Name();
            // Requiring a byte after the '=' is what allows the next line to step forward and read
            // the quote without a further check.
            if (key.empty() || i_ + 1 >= s_.size() || s_[i_] != '=') return Fail("bad attribute");
            const char quote = s_[++i_];
            if (quote != '"' && quote != '\'') return Fail("unquoted attribute");
            ++i_;
            std::string value;
            // The opening quote is the only stop byte, so the other kind of quote may appear
            // inside the value. The second condition catches a value that runs to the end of the
            // document without its closing quote.
            if (!CharData(value, std::string_view(&quote, 1)) || i_ >= s_.size()) {
                return Fail("bad attribute value");
            }
            ++i_;
            // emplace does not overwrite an existing key, so its false result reveals a repeated
            // attribute.
            if (!node.attrs.emplace(key, value).second) return Fail("repeated attribute");
        }
        ++i_;
        for (;;) {
            // Text is appended across children: "a<b/>c" gives the outer element the text "ac" and
            // loses where the child stood.
            if (!CharData(node.text, "<")) return Fail("bad character data");
            if (i_ >= s_.size()) return Fail("unclosed <" + node.name + ">");
            if (s_.substr(i_).starts_with("<!--")) {
                // White space right after a comment is skipped along with it and does not reach
                // the element's text. An unclosed comment moves the cursor to the end, so the next
                // round reports an unclosed element.
                SkipMisc();
            } else if (s_.substr(i_).starts_with("</")) {
                i_ += 2;
                if (Name() != node.name) return Fail("mismatched end of <" + node.name + ">");
                SkipSpace();
                if (i_ >= s_.size() || s_[i_] != '>') return Fail("bad end tag");
                ++i_;
                return true;
            } else {
                // The child is added first and filled in place. The recursive call adds only to
                // the child's own vectors, so the reference to back() stays valid throughout.
                node.children.emplace_back();
                if (!Element(node.children.back())) return false;
            }
        }
    }

    // Not owned: the document text must outlive the reader. The nodes copy their strings, so the
    // parsed tree does not depend on it.
    std::string_view s_;
    std::size_t i_ = 0;
};

Node ParseOrFail(const std::string& svg) {
    XmlReader reader(svg);
    std::optional<Node> root = reader.Read();
    // EXPECT is used because ASSERT needs a function returning void. After a failure the caller
    // gets an empty Node, whose lookups find nothing, instead of dereferencing an empty optional.
    EXPECT_TRUE(root.has_value()) << reader.error;
    return root.value_or(Node{});
}

// The complete sheet of the initial input (Giap Ti, day 1, month 1, Ti hour, Nam), by RingPos.
// clang-format off
const std::array<std::vector<PalaceLine>, kPalaceCount> kInitialPalaces{{
    {{0, "ME^NH"}, {0, "(THA^N)"}, {28, ""}, {0, "Tang Mo^n"}, {0, "Lo^c To^`n"}, {0, "Ba'c Si~"},
     {0, "Tra`ng Sinh"}, {0, "Phong Ca'o"}, {49, "Co^ Tha^`n"}, {0, "Thie^n Ma~"}, {49, "Ho?a Tinh"},
     {0, "Thie^n Ta`i'"}, {0, "Thie^n Tho."}, {33, "6"}},
    {{0, "PHU."}, {28, ""}, {0, "Thie^'u A^m"}, {0, "Ho^`ng Loan"}, {0, "Lu*.c Si~"},
     {0, "Ki`nh Du*o*ng"}, {0, "Mo^.c Du.c"}, {33, "16"}},
    {{0, "PHU'C"}, {28, "THIE^N -DO^`NG"}, {0, "Quan Phu`"}, {0, "Long Tri`"}, {0, "Thanh Long"},
     {0, "Quan -Do*'i"}, {0, "Ta? Phu`"}, {0, "Va(n  Khu'c"}, {0, "Hoa Cai'"}, {0, "Tam Thai"},
     {49, "Thie^n La"}, {33, "26"}},
    {{0, "DIE^`N"}, {27, "VU~ KHU'C"}, {27, "PHA' QUA^N", 1}, {0, "Tu*? Phu`"}, {0, "Nguye^t Du*'c"},
     {0, "Tie^u? Hao"}, {0, "Thie^n Tru`"}, {0, "Va(n Tinh"}, {0, "La^m Quan"}, {49, "Pha' Toa'i"},
     {49, "Kie^'p Sa't"}, {0, "Thie^n Qui'"}, {27, "Ho'a Khoa"}, {27, "Ho'a Quye^`n", 1}, {33, "36"}},
    {{0, "QUAN"}, {27, "THA'I DU*O*NG"}, {0, "Tue^' Pha'"}, {0, "Thie^n Hu*"}, {49, "Thie^n Kho^'c"},
     {0, "Tu*o*'ng Qua^n"}, {0, "-De^' Vu*o*.ng"}, {0, "Thai Phu."}, {27, "Ho'a Ky."}, {33, "46"}},
    {{0, "NO^"}, {27, "THIE^N PHU?"}, {0, "Long Du*'c"}, {0, "Ta^'u Thu*"}, {49, "-Du*o*`ng Phu`"},
     {0, "Thie^n Quan"}, {0, "Thie^n Vie^.t"}, {0, "Suy"}, {49, "-Di.a Gia?i"}, {49, "Thie^n Thu*o*ng"},
     {33, "56"}},
    {{0, "THIE^N DI"}, {59, "TRIE^.T"}, {28, "THIE^N CO*"}, {28, "THA'I A^M"}, {0, "Ba.ch Ho^?"},
     {0, "Phi Lie^m"}, {0, "Be^.nh"}, {49, "Thie^n Gia?i"}, {33, "66"}},
    {{0, "TA^.T"}, {59, "TRIE^.T"}, {28, "TU* VI"}, {28, "THAM LANG"}, {0, "Phu'c Du*'c"},
     {0, "Thie^n Du*'c"}, {0, "Thie^n Hy?"}, {0, "Hy? Tha^`n"}, {49, "Lu*u Ha`"}, {0, "Thie^n Phu'c"},
     {0, "Tu*?"}, {49, "Thie^n Hi`nh"}, {0, "-Da`o Hoa"}, {0, "A^n Quang"}, {49, "Thie^n Su*'"},
     {33, "76"}},
    {{0, "TA`I"}, {59, "TUA^`N"}, {28, "CU* MO^N"}, {0, "Die^'u Kha'ch"}, {0, "Phu*o*.ng ca'c"},
     {0, "Gia?i Tha^`n"}, {0, "Be^.nh Phu`"}, {0, "Quo^'c A^'n"}, {0, "Mo^."}, {0, "Hu*~u Ba^.t"},
     {0, "Va(n  Xu*o*ng"}, {49, "Qua? Tu'"}, {49, "Linh Tinh"}, {0, "Ba't To.a"}, {49, "-Di.a Vo~ng"},
     {33, "86"}},
    {{0, "TU*?"}, {59, "TUA^`N"}, {28, "THIE^N TU*O*'NG"}, {0, "Tru*.c Phu`"}, {0, "-Da.i Hao"},
     {0, "Tuye^.t"}, {49, "-Di.a Kho^ng"}, {49, "-Di.a Kie^'p"}, {33, "96"}},
    {{0, "PHU THE^"}, {28, "THIE^N LU*O*NG"}, {0, "Tha'i Tue^'"}, {0, "Phu.c Binh"}, {0, "Thai"},
     {0, "-Da^u? Qua^n"}},
    {{0, "HUYNH"}, {28, "LIE^M TRINH"}, {27, "THA^'T SA'T"}, {0, "Thie^'u Du*o*ng"},
     {0, "Thie^n Kho^ng"}, {0, "Quan Phu?"}, {0, "-Da` La"}, {0, "Thie^n Kho^i"}, {0, "Du*o*~ng"},
     {49, "Thie^n Y"}, {49, "Thie^n Rieu"}, {28, "Ho'a Lo^.c"}},
}};
constexpr std::array<std::string_view, kPalaceCount> kInitialSmallLimits{
    "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi", "Ti", "Suu", "Dan", "Mao"};

// Cell (row, column; row 1 at the top) of each palace of the 4 x 4 chart, by RingPos.
constexpr std::array<std::array<int, 2>, kPalaceCount> kCells{{
    {4, 1}, {3, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}}};
// clang-format on

ChartSheet InitialSheet() {
    ChartSheet sheet;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const auto i = static_cast<std::size_t>(pos - 1);
        // Lines are appended in table order, and the tests expect the same order from top to
        // bottom in the picture.
        for (const PalaceLine& line : kInitialPalaces[i]) sheet.Palace(pos).Append(line);
        sheet.SmallLimit(pos) = kInitialSmallLimits[i];
    }
    sheet.yinYangLabel = "Duong Nam";
    sheet.destinyElement = "Kim Me^.nh";
    sheet.bureau = "HOA? LU.C CU.C";
    sheet.lifePalacePos = 1;
    return sheet;
}

// What the picture shows of one palace.
struct PalaceView {
    const Node* rect = nullptr;
    std::vector<const Node*> lines;  // text elements without a class, top to bottom
    std::string smallLimit;
    std::string branch;  // the footer's branch as shown
};

std::map<std::string, PalaceView> Palaces(const Node& root) {
    std::map<std::string, PalaceView> out;
    for (const Node& g : root.children) {
        if (g.name != "g" || g.Attr("class") != "palace") continue;
        // Groups with the same data-branch fall into one entry, so a repeated or missing branch
        // shows up as a wrong map size in the tests. The key stays the plain branch name, such as
        // "Ty", even when the picture is drawn in Unicode.
        PalaceView& view = out[g.Attr("data-branch")];
        for (const Node& child : g.children) {
            if (child.name == "rect") view.rect = &child;
            if (child.name == "text" && child.Attr("class").empty()) view.lines.push_back(&child);
            if (child.name == "text" && child.Attr("class") == "limit") view.smallLimit = child.text;
            if (child.name == "text" && child.Attr("class") == "branch") view.branch = child.text;
        }
    }
    return out;
}

// The centre's texts in document order.
std::vector<std::string> CentreTexts(const Node& root) {
    std::vector<std::string> out;
    for (const Node& g : root.children) {
        if (g.name != "g" || g.Attr("class") != "centre") continue;
        for (const Node& child : g.children) {
            if (child.name == "text") out.push_back(child.text);
        }
    }
    return out;
}

bool Contains(const std::vector<std::string>& texts, std::string_view text) {
    // Compares whole texts, so a label with anything extra around it does not count as found.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ChartSvg, InitialChartHoldsEveryLineInItsCell) {
    const ChartInput input;
    const Node root = ParseOrFail(RenderChartSvg(InitialSheet(), input, false));
    ASSERT_EQ(root.name, "svg");
    EXPECT_EQ(root.Attr("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_GT(root.Number("width"), 0);
    EXPECT_GT(root.Number("height"), 0);

    const std::map<std::string, PalaceView> palaces = Palaces(root);
    ASSERT_EQ(palaces.size(), static_cast<std::size_t>(kPalaceCount));
    // Set by the first indented line met and then compared with all later ones, so the test fixes
    // no particular step width.
    std::optional<double> column;  // x offset of one leading space
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const auto i = static_cast<std::size_t>(pos - 1);
        const std::string branch(Name(BranchAt(pos)));
        SCOPED_TRACE(branch);
        ASSERT_TRUE(palaces.contains(branch));
        const PalaceView& view = palaces.at(branch);
        ASSERT_NE(view.rect, nullptr);
        const int w = view.rect->Number("width"), h = view.rect->Number("height");
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        const int left = view.rect->Number("x"), top = view.rect->Number("y");
        // Whole-number division turns a pixel position into a cell number and ignores an outer
        // margin smaller than a cell. With a height of 200, for example, a top of 610 gives 610 /
        // 200 + 1 = row 4.
        EXPECT_EQ(top / h + 1, kCells[i][0]);
        EXPECT_EQ(left / w + 1, kCells[i][1]);
        EXPECT_EQ(view.smallLimit, kInitialSmallLimits[i]);

        ASSERT_EQ(view.lines.size(), kInitialPalaces[i].size());
        // Starting from the cell's top edge makes the first line prove that it lies below that
        // edge; each later line must lie strictly below the one before.
        int previousY = top;
        const int x0 = view.lines[0]->Number("x");  // the palace name has no leading space
        for (std::size_t k = 0; k < view.lines.size(); ++k) {
            const PalaceLine& line = kInitialPalaces[i][k];
            const Node& text = *view.lines[k];
            EXPECT_EQ(text.text, std::string(line.text) + std::string(line.trail, ' ')) << "line " << k;
            const int x = text.Number("x"), y = text.Number("y");
            EXPECT_GT(y, previousY) << "line " << k;
            EXPECT_LT(y, top + h) << "line " << k;
            EXPECT_LT(x, left + w) << "line " << k;
            previousY = y;
            if (line.lead == 0) {
                EXPECT_EQ(x, x0) << "line " << k;
            } else {  // every leading space moves the line by the same step, in every palace
                // If a line with 28 leading spaces starts 56 units right of x0, the step is 2.
                // Since x is read as a whole number, leads of 27 and 28 can agree on a step only
                // if that step is itself whole.
                const double step = static_cast<double>(x - x0) / line.lead;
                if (!column) column = step;
                EXPECT_DOUBLE_EQ(step, *column) << "line " << k;
            }
        }
    }
    ASSERT_TRUE(column.has_value());
    // Needed besides the equality checks, which would also pass if no line were indented at all
    // and every step were 0.
    EXPECT_GT(*column, 0.0);

    const std::vector<std::string> centre = CentreTexts(root);
    for (std::string_view text : {"Duong Nam", "Kim Me^.nh", "HOA? LU.C CU.C", "Nam", "Giap Ti",
                                  "11:00 - 12:59 (Ti)", "Tuoi:", "Menh:", "Cuc:", "Nga`y:"}) {
        EXPECT_TRUE(Contains(centre, text)) << text;
    }
}

TEST(ChartSvg, UnicodeShowsVietnameseLetters) {
    ChartInput input;
    input.name = "Nguye^~n Va(n A";
    const ChartSheet sheet = InitialSheet();
    const Node root = ParseOrFail(RenderChartSvg(sheet, input, true));
    const std::map<std::string, PalaceView> palaces = Palaces(root);
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const auto i = static_cast<std::size_t>(pos - 1);
        const PalaceView& view = palaces.at(std::string(Name(BranchAt(pos))));
        ASSERT_EQ(view.lines.size(), kInitialPalaces[i].size());
        for (std::size_t k = 0; k < view.lines.size(); ++k) {
            const PalaceLine& line = kInitialPalaces[i][k];
            // The expected text is computed by ToVietnamese, so this loop checks that the renderer
            // shows the converted form of each line. The spelling itself is pinned by the literals
            // further down.
            EXPECT_EQ(view.lines[k]->text, reading::ToVietnamese(line.text) + std::string(line.trail, ' '));
        }
    }
    // A few written out: the reviewed forms, trailing space kept, and the branch in letters.
    EXPECT_EQ(palaces.at("Dan").lines[4]->text, "Lộc Tồn");
    // The table writes this star with two spaces between the words, and the converted form has
    // one. Likewise "Lo^c To^`n" has no dot mark in the table but is shown as "Lộc Tồn", so
    // conversion is more than replacing marks letter by letter.
    EXPECT_EQ(palaces.at("Thin").lines[7]->text, "Văn Khúc");
    EXPECT_EQ(palaces.at("Ty").lines[13]->text, "Hóa Quyền ");
    EXPECT_EQ(palaces.at("Hoi").lines[4]->text, "Đại Hao");
    const std::vector<std::string> centre = CentreTexts(root);
    // The map key is plain "Ty" while the footer shows "Tỵ". The branch written "Ti" becomes "Tý",
    // as in "Giáp Tý" below, so the two must not be confused.
    EXPECT_EQ(palaces.at("Ty").branch, "Tỵ");
    for (std::string_view text : {"Nguyễn Văn A", "Kim Mệnh", "HỎA LỤC CỤC", "Họ tên:", "Giới tính:", "Ngày:",
                                  "Năm:", "Giờ:", "Âm lịch", "Tuổi:", "Mệnh:", "Cục:", "Giáp Tý", "Dương Nam"}) {
        EXPECT_TRUE(Contains(centre, text)) << text;
    }
}

// The name is typed freely: markup, quotes, control bytes and broken UTF-8 must not
// break the document.
TEST(ChartSvg, TypedTextIsEscaped) {
    struct Case {
        std::string name;
        std::string shown;         // as VIQR
        std::string shownUnicode;  // converted: the stray tone mark "'" is dropped
    };
    // U+FFFD three times over: each of the three bytes of the broken sequence is replaced
    // separately, not the sequence as a whole.
    const std::string kThreeReplacements = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
    // The shown texts are compared after the reader has decoded entities, so a typed "&amp;" must
    // come back as those five characters, which requires its '&' to be escaped too. The literal
    // "a\x01" "b" is split because a hex escape takes as many digits as follow, and "\x01b" would
    // be a single character.
    const Case cases[] = {
        {"<b>&amp;\"'", "<b>&amp;\"'", "<b>&amp;\""},
        {"a\x01" "b\x7f\tc\n", "ab\x7f\tc", "ab\x7f\tc"},  // C0 controls but tab are dropped
        {"x\xFFy\xC3", "x\xEF\xBF\xBDy\xEF\xBF\xBD", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
        {"\xED\xA0\x80", kThreeReplacements, kThreeReplacements},  // an encoded surrogate
        {"Vi\xE1\xBB\x87t ]]>", "Vi\xE1\xBB\x87t ]]>", "Vi\xE1\xBB\x87t ]]>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartInput input;
        input.name = c.name;
        const ChartSheet sheet = InitialSheet();
        // The parsed tree is a temporary here. That works because CentreTexts returns copies of
        // the strings, unlike Palaces, whose views would be left pointing at destroyed nodes.
        EXPECT_TRUE(Contains(CentreTexts(ParseOrFail(RenderChartSvg(sheet, input, false))), c.shown));
        EXPECT_TRUE(Contains(CentreTexts(ParseOrFail(RenderChartSvg(sheet, input, true))), c.shownUnicode));
    }
}

TEST(ChartSvg, EmptyAndLongSheetsStayInsideTheirCells) {
    ChartSheet empty;  // a new window: no lines, no texts
    const Node emptyRoot = ParseOrFail(RenderChartSvg(empty, ChartInput{}, true));
    const std::map<std::string, PalaceView> emptyPalaces = Palaces(emptyRoot);
    // The twelve cells are drawn even when the sheet holds nothing.
    ASSERT_EQ(emptyPalaces.size(), static_cast<std::size_t>(kPalaceCount));
    for (const auto& [branch, view] : emptyPalaces) {
        EXPECT_TRUE(view.lines.empty()) << branch;
        EXPECT_EQ(view.smallLimit, "") << branch;
    }

    // An hour text naming several branches gives palaces far longer than usual.
    ChartSheet tall = InitialSheet();
    for (int k = 0; k < 40; ++k) tall.Palace(Branch::Hoi).Append({49, "-Di.a Kho^ng", 0});
    const Node root = ParseOrFail(RenderChartSvg(tall, ChartInput{}, false));
    const std::map<std::string, PalaceView> palaces = Palaces(root);
    const PalaceView& hoi = palaces.at("Hoi");
    // Hoi is ring position 10, hence index 9. Its 9 usual lines and the 40 added ones make 49, so
    // none may be dropped to make the palace fit.
    ASSERT_EQ(hoi.lines.size(), kInitialPalaces[9].size() + 40);
    const int bottom = hoi.rect->Number("y") + hoi.rect->Number("height");
    EXPECT_LT(hoi.lines.back()->Number("y"), bottom);
    // Together with the check above, this shows that the long palace fits its cell and that the
    // cell still ends within the picture's height.
    EXPECT_LE(bottom, root.Number("height"));
}

}  // namespace
}  // namespace orvan::cli
