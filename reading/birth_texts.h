#pragma once
// The sentences of a birth moment (its refusals, explanation steps and warnings, as the
// birth code writes them in English) in Vietnamese, for the Vietnamese-letters views. A
// phrase book: each row is an English pattern with slots and its Vietnamese with the same
// slots. The command line keeps the English.

#include <span>
#include <string>
#include <string_view>

namespace orvan::reading {

// Slots, in braces in both columns: {place} {text} kept as they are; {time} "02:30" and {utc}
// "UTC+8" kept; {n} a number; {date} "31 Dec 1959" as "31/12/1959"; {iso} "1970-02-30" as
// "30/2/1970"; {stem} {branch} in Vietnamese letters; {basis} "standard" as "chuẩn"; {field}
// "\"utcOffset\"" or "--utc-offset" as "độ lệch UTC". The n-th slot of a kind in the English
// is the n-th of that kind in the Vietnamese.
struct BirthTextRow {
    std::string_view english;
    std::string_view vietnamese;  // UTF-8
};
std::span<const BirthTextRow> BirthTextRows();

// The Vietnamese of one birth sentence, `english` itself when no row matches it.
std::string BirthTextInVietnamese(std::string_view english);

}  // namespace orvan::reading
