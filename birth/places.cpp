// The place rows and the index of their folded names: exact look-up, prefix completion and
// the nearest names for a name that matched nothing.

#include "birth/places.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "chart/text_fold.h"

namespace orvan {
namespace {

using PK = PlaceKind;
using PR = PlaceRegion;
// The rows as the generator writes them, read only while compiling to pack them below.
constexpr std::array kRows = std::to_array<Place>({
#include "birth/place_rows.inc"
});
constexpr std::size_t kRowCount = 222;
static_assert(kRows.size() == kRowCount);

// The rows' texts in one block, each text as its offset and length there: a table of
// offsets needs no relocation, so a process that never looks a place up has none of it
// written by the loader at its start. The rows are put together on first use.
struct TextSpan {
    std::uint32_t offset;
    std::uint32_t size;
};
struct PackedRow {
    TextSpan name, asciiName, aliases, country, zone;
    PlaceKind kind;
    double latitude, longitude;
    PlaceRegion region;
};
constexpr std::size_t kTextBytes = [] {
    std::size_t n = 0;
    for (const Place& p : kRows) n += p.name.size() + p.asciiName.size() + p.aliases.size() + p.country.size() + p.zone.size();
    return n;
}();
struct PackedRows {
    std::array<char, kTextBytes> text{};
    std::array<PackedRow, kRowCount> rows{};
};
constexpr PackedRows kPacked = [] {
    PackedRows packed;
    std::uint32_t end = 0;
    auto put = [&packed, &end](std::string_view text) {
        const TextSpan span{end, static_cast<std::uint32_t>(text.size())};
        for (char c : text) packed.text[end++] = c;
        return span;
    };
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Place& p = kRows[i];
        packed.rows[i] = {put(p.name),  put(p.asciiName), put(p.aliases), put(p.country), put(p.zone),
                          p.kind,       p.latitude,       p.longitude,    p.region};
    }
    return packed;
}();

// On the heap, so the compiler cannot fold the rows back into a table the loader relocates.
const std::vector<Place>& Places() {
    static const std::vector<Place> places = [] {
        auto text = [](TextSpan span) { return std::string_view(kPacked.text.data() + span.offset, span.size); };
        std::vector<Place> rows;
        rows.reserve(kRowCount);
        for (const PackedRow& r : kPacked.rows)
            rows.push_back({text(r.name), text(r.asciiName), text(r.aliases), r.kind, text(r.country), r.latitude,
                            r.longitude, text(r.zone), r.region});
        return rows;
    }();
    return places;
}

// One folded name of one row. rank orders the rows a name may mean: the names records carry
// before the 2025 units, a row's own name before its aliases.
struct NameKey {
    std::string folded;
    int rank;
    std::size_t row;
    std::string_view text;  // what a completer shows
};

bool Before(const NameKey& a, const NameKey& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.row < b.row;
}

class PlaceIndex {
public:
    PlaceIndex() {
        for (std::size_t row = 0; row < kRowCount; ++row) {
            const Place& p = Places()[row];
            const int group = p.kind == PlaceKind::Province2025 ? 2 : 0;
            Add(p.name, p.name, group, row);
            Add(p.asciiName, p.name, group, row);
            std::string_view rest = p.aliases;
            while (!rest.empty()) {
                const std::size_t bar = rest.find('|');
                const std::string_view alias = rest.substr(0, bar);
                Add(alias, alias, group + 1, row);
                rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
            }
        }
        std::sort(keys_.begin(), keys_.end(), [](const NameKey& a, const NameKey& b) {
            return a.folded != b.folded ? a.folded < b.folded : Before(a, b);
        });
        for (const NameKey& k : keys_) exact_.try_emplace(k.folded, &Places()[k.row]);
    }

    const Place* Find(std::string_view typed) const {
        const auto it = exact_.find(FoldText(typed, FoldSpaces::Drop));
        return it == exact_.end() ? nullptr : it->second;
    }

    std::vector<PlaceName> Complete(std::string_view prefix, std::size_t limit) const {
        const std::string folded = FoldText(prefix, FoldSpaces::Drop);
        if (folded.empty()) return {};
        std::vector<const NameKey*> hits;
        for (auto it = std::lower_bound(keys_.begin(), keys_.end(), folded,
                                        [](const NameKey& k, const std::string& f) { return k.folded < f; });
             it != keys_.end() && it->folded.starts_with(folded); ++it)
            hits.push_back(&*it);
        std::stable_sort(hits.begin(), hits.end(), [](const NameKey* a, const NameKey* b) { return Before(*a, *b); });
        return OnePerPlace(hits, limit);
    }

    std::vector<PlaceName> Closest(std::string_view typed, std::size_t count) const {
        const std::string folded = FoldText(typed, FoldSpaces::Drop);
        std::vector<std::pair<std::size_t, const NameKey*>> scored;
        scored.reserve(keys_.size());
        for (const NameKey& k : keys_) scored.emplace_back(EditDistance(folded, k.folded), &k);
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : Before(*a.second, *b.second);
        });
        std::vector<const NameKey*> hits;
        for (const auto& s : scored) hits.push_back(s.second);
        return OnePerPlace(hits, count);
    }

private:
    void Add(std::string_view name, std::string_view text, int rank, std::size_t row) {
        std::string folded = FoldText(name, FoldSpaces::Drop);
        if (!folded.empty()) keys_.push_back({std::move(folded), rank, row, text});
    }

    static std::vector<PlaceName> OnePerPlace(const std::vector<const NameKey*>& hits, std::size_t limit) {
        std::vector<PlaceName> out;
        std::vector<std::size_t> rows;
        std::vector<std::string_view> names;
        for (const NameKey* k : hits) {
            if (out.size() == limit) break;
            // One entry per place, and one per name: a 2025 unit often keeps an old name.
            if (std::find(rows.begin(), rows.end(), k->row) != rows.end()) continue;
            if (std::find(names.begin(), names.end(), k->folded) != names.end()) continue;
            rows.push_back(k->row);
            names.push_back(k->folded);
            out.push_back({k->text, &Places()[k->row]});
        }
        return out;
    }

    static std::size_t EditDistance(std::string_view a, std::string_view b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t up = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = up;
            }
        }
        return row[b.size()];
    }

    std::vector<NameKey> keys_;  // sorted by folded name, then preference
    std::unordered_map<std::string, const Place*> exact_;
};

// Built once on first use and never changed after.
const PlaceIndex& Index() {
    static const PlaceIndex index;
    return index;
}

}  // namespace

std::span<const Place> AllPlaces() { return Places(); }
const Place* FindPlace(std::string_view typed) { return Index().Find(typed); }

const Place* NearestPlace(double latitude, double longitude) {
    // The haversine's inner term orders points as their great-circle distance does.
    constexpr double kRadian = 3.14159265358979323846 / 180.0;
    const Place* nearest = nullptr;
    double best = 2.0;
    for (const Place& p : Places()) {
        const double dLat = std::sin((p.latitude - latitude) * kRadian / 2);
        const double dLon = std::sin((p.longitude - longitude) * kRadian / 2);
        const double h = dLat * dLat + std::cos(latitude * kRadian) * std::cos(p.latitude * kRadian) * dLon * dLon;
        if (h < best) best = h, nearest = &p;
    }
    return nearest;
}
std::vector<PlaceName> CompletePlaces(std::string_view prefix, std::size_t limit) {
    return Index().Complete(prefix, limit);
}
std::vector<PlaceName> ClosestPlaceNames(std::string_view typed, std::size_t count) {
    return Index().Closest(typed, count);
}

}  // namespace orvan
