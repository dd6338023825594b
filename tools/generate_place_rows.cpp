// orvan-places-gen: writes the compiled-in place rows from the place table.
//   orvan-places-gen data/places.tsv birth/place_rows.inc

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/place_rows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: orvan-places-gen PLACES.tsv OUTPUT.inc\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orvan-places-gen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string tsv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        const std::string source = orvan::datagen::PlaceRowsSource(tsv);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvan-places-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
