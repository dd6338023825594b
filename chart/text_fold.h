#pragma once
// Folding of typed names for matching: what a person types ("Hà Nội", "ha noi", "HANOI",
// "Quý") compared with the names a table knows, without case and diacritics.

#include <string>
#include <string_view>

namespace orvan {

enum class FoldSpaces { Keep, Drop };

// UTF-8 in, lower-case ASCII out: Vietnamese and Latin-1 letters lose their marks ("ệ" -> "e",
// "Đ" -> "d", "ü" -> "u"), combining marks are dropped, ASCII is lower-cased. With
// FoldSpaces::Drop every character that is not a letter or digit is dropped too ("Hà Nội",
// "Ha-Noi" -> "hanoi"); with Keep, runs of spaces, tabs, hyphens and dashes become one space
// and the ends are trimmed. Other non-ASCII characters and malformed bytes are dropped.
// Folding loses information on purpose: "Tý" (Ti) and "Tỵ" (Ty) both fold to "ty", so a
// caller that must tell such names apart compares marks first.
std::string FoldText(std::string_view utf8, FoldSpaces spaces = FoldSpaces::Keep);

}  // namespace orvan
