// TSV rows to C++ rows: the columns the program uses, in the file's order, texts as they
// stand; sources and notes stay in the TSV.

#include "tools/place_rows.h"

#include <array>
#include <charconv>
#include <span>
#include <stdexcept>
#include <vector>

namespace orvan::datagen {
namespace {

constexpr std::string_view kHeader =
    "name\tascii_name\taliases\tkind\tcountry\tlatitude\tlongitude\tzone\tregion\tsources\tnotes";
constexpr std::size_t kColumns = 11;

struct WordRow { std::string_view tsv; std::string_view code; };
constexpr std::array<WordRow, 4> kKinds{{
    {"province", "PK::Province"},
    {"town", "PK::Town"},
    {"province2025", "PK::Province2025"},
    {"abroad", "PK::Abroad"},
}};
constexpr std::array<WordRow, 4> kRegions{{
    {"", "PR::None"},
    {"North", "PR::North"},
    {"South", "PR::South"},
    {"mixed", "PR::Mixed"},
}};

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(sep);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::string_view Code(std::span<const WordRow> rows, std::string_view word, const std::string& where) {
    for (const WordRow& row : rows)
        if (row.tsv == word) return row.code;
    throw std::runtime_error(where + ": unknown word '" + std::string(word) + "'");
}

void CheckDegrees(std::string_view text, double limit, const std::string& where) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < -limit || value > limit)
        throw std::runtime_error(where + ": bad coordinate '" + std::string(text) + "'");
}

void AppendLiteral(std::string& out, std::string_view text, const std::string& where) {
    for (const char c : text)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            throw std::runtime_error(where + ": a quote, backslash or control character in a text");
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

std::string PlaceRowsSource(std::string_view tsv) {
    std::vector<std::string_view> lines = Split(tsv, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines.front() != kHeader) throw std::runtime_error("line 1: not the places.tsv header");

    std::string out =
        "// Generated from data/places.tsv by orvan-places-gen; edit the TSV, not this file.\n"
        "// name, ascii_name, aliases, kind, country, latitude, longitude, zone, region\n"
        "// clang-format off\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1);
        const std::vector<std::string_view> f = Split(lines[i], '\t');
        if (f.size() != kColumns) throw std::runtime_error(where + ": " + std::to_string(f.size()) + " columns");
        CheckDegrees(f[5], 90, where);
        CheckDegrees(f[6], 180, where);
        if (f[0].empty() || f[1].empty() || f[7].empty()) throw std::runtime_error(where + ": empty name or zone");
        out += "{";
        for (std::size_t c : {0u, 1u, 2u}) {
            AppendLiteral(out, f[c], where);
            out += ", ";
        }
        out += Code(kKinds, f[3], where);
        out += ", ";
        AppendLiteral(out, f[4], where);
        out += ", ";
        out += f[5];
        out += ", ";
        out += f[6];
        out += ", ";
        AppendLiteral(out, f[7], where);
        out += ", ";
        out += Code(kRegions, f[8], where);
        out += "},\n";
    }
    out += "// clang-format on\n";
    return out;
}

}  // namespace orvan::datagen
