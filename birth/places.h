#pragma once
// The places a birth can be given by: the provinces and centrally run cities of Vietnam by
// their capitals, the larger towns, the 2025 units and the cities abroad where most
// Vietnamese live, with coordinates, time zone and the region the calendar depends on.
// The rows are compiled in from data/places.tsv. Names are matched folded (no case,
// diacritics, spaces or punctuation), on the name, the ASCII name and every alias.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orvan {

enum class PlaceKind { Province, Town, Province2025, Abroad };
// North or South of the 17th parallel (1954-1975); Mixed: a 2025 unit that joins both.
enum class PlaceRegion { None, North, South, Mixed };

struct Place {
    std::string_view name;       // Vietnamese letters, or the usual spelling abroad
    std::string_view asciiName;
    std::string_view aliases;    // separated by '|'
    PlaceKind kind;
    std::string_view country;    // ISO 3166 alpha-2
    double latitude;             // degrees, north positive
    double longitude;            // degrees, east positive
    std::string_view zone;       // IANA name
    PlaceRegion region;

    bool InVietnam() const { return country == "VN"; }
};

std::span<const Place> AllPlaces();

// The row a typed name means, or nullptr. The province, town and abroad rows (the names
// birth records carry) answer first, the 2025 units only for a name found nowhere else;
// among those, a row's own name before an alias, then table order.
const Place* FindPlace(std::string_view typed);

// The row nearest to a point on the globe (degrees), whatever its kind; rows tie in table order.
const Place* NearestPlace(double latitude, double longitude);

// One name a place is known by: its name or one alias, as the table writes it.
struct PlaceName {
    std::string_view text;
    const Place* place;
};

// Names that begin with the typed prefix (folded), for a completer: at most `limit`, in
// the order FindPlace prefers, one per place and per text. An empty prefix gives nothing.
std::vector<PlaceName> CompletePlaces(std::string_view prefix, std::size_t limit = 10);

// The names nearest to a name that matched nothing (by edit distance of the folded
// forms), nearest first, one per place.
std::vector<PlaceName> ClosestPlaceNames(std::string_view typed, std::size_t count = 3);

}  // namespace orvan
