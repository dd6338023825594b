#pragma once
// Vietnamese letters as a Vietnamese reader writes them: a reviewed table for every text
// the chart can show, the converter for any other (names, typed input). Display only: the
// sheet and every key keep their bytes.

#include <span>
#include <string>
#include <string_view>

namespace orvan::reading {

struct SpellingRow {
    std::string_view viqr;
    std::string_view vietnamese;  // UTF-8, NFC
};
std::span<const SpellingRow> SpellingRows();
const SpellingRow* FindSpelling(std::string_view viqr);  // nullptr outside the table

// A whole text (a palace line with or without its padding, a centre text): its table row
// when it has one, else ViqrToUnicode. Leading and trailing spaces are set aside for the
// lookup and put back, so a star reads the same in every palace and every view.
std::string ToVietnamese(std::string_view viqr);
// The same, appended to `out`: a text of the table allocates nothing.
void AppendVietnamese(std::string& out, std::string_view viqr);
// The row ToVietnamese shows a text by, with the spaces it keeps before and after the row's
// text; row is nullptr when the trimmed text has no row (an all-space text has none).
struct PaddedSpelling {
    const SpellingRow* row = nullptr;
    std::size_t lead = 0;
    std::size_t trail = 0;
};
PaddedSpelling FindPaddedSpelling(std::string_view viqr);

// A text a view shows beside the chart (a caption, an input word such as the sex or the
// hour item): the window's row when it has one, else ToVietnamese.
std::string DisplayText(std::string_view shown);

}  // namespace orvan::reading
