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

// A whole text (one palace line's text without its spaces, a centre text): its table row
// when it has one, else ViqrToUnicode.
std::string ToVietnamese(std::string_view viqr);

}  // namespace orvan::reading
