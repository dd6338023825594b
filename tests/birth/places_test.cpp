// Place names as people type them: with and without diacritics, case and spaces, the
// names records carry before the 2025 units, completion and the nearest names.

#include <gtest/gtest.h>

#include <string>

#include "birth/places.h"

namespace orvan {
namespace {

struct NameCase { const char* typed; const char* name; PlaceKind kind; };
constexpr NameCase kNames[] = {
    {"Hà Nội",       "Hà Nội",                PlaceKind::Province},
    {"ha noi",       "Hà Nội",                PlaceKind::Province},
    {"HANOI",        "Hà Nội",                PlaceKind::Province},
    {"Sài Gòn",      "Thành phố Hồ Chí Minh", PlaceKind::Province},
    {"sai gon",      "Thành phố Hồ Chí Minh", PlaceKind::Province},
    {"Saigon",       "Thành phố Hồ Chí Minh", PlaceKind::Province},
    {"Huế",          "Thừa Thiên Huế",        PlaceKind::Province},  // not the 2025 city
    {"Quảng Trị",    "Quảng Trị",             PlaceKind::Province},  // not the 2025 unit
    {"Ba Ria-Vung Tau", "Bà Rịa – Vũng Tàu",  PlaceKind::Province},
    {"paris",        "Paris",                 PlaceKind::Abroad},
};

TEST(Places, NamesMatchWithoutMarksCaseAndSpaces) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.typed);
        const Place* p = FindPlace(c.typed);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->kind, c.kind);
    }
    EXPECT_EQ(FindPlace("Atlantis"), nullptr);
    EXPECT_EQ(FindPlace(""), nullptr);
}

TEST(Places, TheTableHoldsEveryProvinceOnce) {
    int provinces = 0, north = 0;
    for (const Place& p : AllPlaces()) {
        if (p.kind != PlaceKind::Province) continue;
        ++provinces;
        north += p.region == PlaceRegion::North;
        EXPECT_EQ(FindPlace(p.name), &p) << p.name;
    }
    EXPECT_EQ(provinces, 63);
    EXPECT_EQ(north, 29);
}

TEST(Places, CompletionOffersNamesThatBeginWithThePrefix) {
    const std::vector<PlaceName> sai = CompletePlaces("sai");
    ASSERT_FALSE(sai.empty());
    EXPECT_EQ(sai[0].text, "Sài Gòn");
    std::vector<std::string> hn;
    for (const PlaceName& n : CompletePlaces("Hà N", 20)) hn.emplace_back(n.text);
    EXPECT_NE(std::find(hn.begin(), hn.end(), "Hà Nội"), hn.end());
    EXPECT_NE(std::find(hn.begin(), hn.end(), "Hà Nam"), hn.end());
    EXPECT_EQ(CompletePlaces("h", 3).size(), 3u);
    EXPECT_TRUE(CompletePlaces("").empty());
    EXPECT_TRUE(CompletePlaces("zzz").empty());
}

TEST(Places, ClosestNamesForAMisspelling) {
    const std::vector<PlaceName> close = ClosestPlaceNames("Da Nagn");
    ASSERT_EQ(close.size(), 3u);
    EXPECT_EQ(close[0].place->name, "Đà Nẵng");
}

}  // namespace
}  // namespace orvan
