#pragma once
// The place table's rows from data/places.tsv, written as the C++ rows the birth library
// compiles in, so the TSV stays the one source and the program needs no file at run time.

#include <string>
#include <string_view>

namespace orvan::datagen {

// The text of birth/place_rows.inc for the given TSV. Throws std::runtime_error naming
// the line of a row that does not fit (column count, kind, region, a coordinate).
std::string PlaceRowsSource(std::string_view tsv);

}  // namespace orvan::datagen
