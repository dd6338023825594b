// Typed birth texts as a person writes them, through MakeBirthRequest and the resolver: the
// clock forms of the hour field, the place named as matched, and what an unknown place may do.

#include <gtest/gtest.h>

#include <string>

#include "birth/birth_moment.h"
#include "birth/birth_words.h"
#include "calendar/lunar_table_file.h"

namespace orvan {
namespace {

BirthResolver& Resolver() {
    static BirthResolver resolver = [] {
        std::string reason;
        std::optional<LunarTable> utc7 = ReadLunarTableFile(ORVAN_SOURCE_DIR "/data/date.dat", reason);
        std::optional<LunarTable> utc8 = ReadLunarTableFile(ORVAN_SOURCE_DIR "/data/date-utc8.dat", reason);
        EXPECT_TRUE(utc7 && utc8) << reason;
        return BirthResolver(BirthCalendars{*utc7, *utc8});
    }();
    return resolver;
}

struct TypedCase {
    const char* time;
    const char* place;
    bool keys;           // batch keys instead of flags
    const char* answer;  // the refusal, or the first step
};
// clang-format off
constexpr TypedCase kTyped[] = {
    {"19h45", "hanoi",  false, "clocks in Hà Nội on 17 May 1990: UTC+7"},
    {"7h30",  "Ha Noi", false, "clocks in Hà Nội on 17 May 1990: UTC+7"},
    {"7h",    "Paris",  true,  "clocks in Paris on 17 May 1990: UTC+2 (daylight saving)"},
    {"7.30",  "hanoi",  false, "--time must be a clock time 00:00 to 23:59 (7:30, 07:30, 19h45, 7h), got '7.30'"},
    {"7h5",   "hanoi",  true,  "\"time\" must be a clock time 00:00 to 23:59 (7:30, 07:30, 19h45, 7h), got '7h5'"},
    {"07:30", "Hanoy",  false, "unknown place \"Hanoy\"; closest: Hà Nội, Hà Nam, Ha Tay; "
                               "--longitude, --latitude and --zone give any other place"},
    {"07:30", "Hanoy",  true,  "unknown place \"Hanoy\"; closest: Hà Nội, Hà Nam, Ha Tay; "
                               "longitude, latitude and zone give any other place"},
};
// clang-format on

TEST(TypedBirth, ClockFormsPlacesAsMatchedAndUnknownPlaces) {
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.place << (c.keys ? " keys" : " flags"));
        BirthTexts texts;
        texts.date = "1990-05-17", texts.time = c.time, texts.place = c.place;
        std::string error;
        const std::optional<BirthRequest> request = MakeBirthRequest(texts, error, c.keys);
        if (!request) {
            EXPECT_EQ(error, c.answer);
            continue;
        }
        const std::optional<BirthResult> result = Resolver().Resolve(*request, error);
        if (!result) {
            EXPECT_EQ(error, c.answer);
            continue;
        }
        ASSERT_FALSE(result->steps.empty());
        EXPECT_EQ(result->steps[0], c.answer);
    }
}

}  // namespace
}  // namespace orvan
