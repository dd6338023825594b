#pragma once
// Stable ASCII keys for the stars the chart writes: the Vietnamese name in CamelCase
// without marks ("TU* VI" -> "TuVi"), so programs never read display texts.

#include <span>
#include <string_view>

namespace orvan::reading {

// Every star text the engine writes (both spellings where a star has two) with its key.
struct StarKeyRow {
    std::string_view text;
    std::string_view key;
};
std::span<const StarKeyRow> StarKeyRows();

// Index into StarKeyRows of an engine text, -1 when the text names no star (palace names,
// markers, decade numbers, blank lines).
int StarKeyIndex(std::string_view engineText);
// The key of an engine text, "" when it names no star.
std::string_view StarKeyOf(std::string_view engineText);
// Index into StarKeyRows of the first row with that key (the engine's first spelling of the
// star), -1 when no row has it.
int StarKeyRowOf(std::string_view key);

}  // namespace orvan::reading
