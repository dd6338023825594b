#pragma once
// Vietnamese letters for the chart's 7-bit VIQR texts, for views that show a chart to
// readers. The sheet keeps its VIQR bytes; only what is shown is converted.

#include <string>
#include <string_view>

namespace orvan {

// VIQR to UTF-8 in NFC. "*" horn (o u), "^" circumflex (a e o), "(" breve (a), "'" "`" "?"
// "~" "." the five tones, "-D" "-d" the stroked D. Marks follow their letter; a tone may
// stand anywhere after the first letter of its syllable and is put on the vowel that
// traditional spelling gives it ("Ho'a" -> "Hóa", "Thu?y" -> "Thủy", "Hoa`ng" -> "Hoàng").
// A mark that fits no letter, and a syllable's second tone, are dropped; "(" that is no
// breve is a parenthesis. Spaces, digits, other punctuation and non-ASCII bytes pass as
// they are, and marks right after a digit stay literal ("1.5").
std::string ViqrToUnicode(std::string_view viqr);

}  // namespace orvan
