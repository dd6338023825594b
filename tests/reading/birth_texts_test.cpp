// The birth moment's sentences in Vietnamese: every refusal, step and warning the birth code
// writes has a row, found by running real requests through the resolver; a handful read
// exactly as a Vietnamese reader expects.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "birth/birth_moment.h"
#include "birth/birth_words.h"
#include "birth/places.h"
#include "reading/birth_texts.h"

namespace orvan::reading {
namespace {

BirthResolver& Resolver() {
    static BirthResolver resolver = [] {
        std::string reason;
        std::optional<BirthCalendars> calendars =
            ReadBirthCalendars(ORVAN_SOURCE_DIR "/data/date.dat", ORVAN_SOURCE_DIR "/data/date-utc8.dat", reason);
        EXPECT_TRUE(calendars) << reason;
        return BirthResolver(std::move(*calendars));
    }();
    return resolver;
}

// What the birth code said about one request: its refusal, or its steps and warnings.
std::vector<std::string> Sentences(const BirthTexts& texts, bool keyStyle = true) {
    std::string error;
    const std::optional<BirthRequest> request = MakeBirthRequest(texts, error, keyStyle);
    if (!request) return {error};
    std::optional<BirthResult> result = Resolver().Resolve(*request, error);
    if (!result) return {error};
    std::vector<std::string> out = result->steps;
    out.insert(out.end(), result->warnings.begin(), result->warnings.end());
    return out;
}

// Words that only the English templates use: none may survive the translation. Place
// names, times and the option words (standard, clock, solar...) pass through unchanged.
constexpr std::string_view kEnglishWords[] = {
    "clocks", "calendar", "calendars", "lunar", "happened", "never", "twice", "hour", "hours", "month",
    "day", "date", "year", "time", "times", "give", "must", "unknown", "place", "needed", "got", "leap",
    "counted", "counts", "stays", "jumped", "went", "back", "first", "daylight", "saving", "given",
    "printed", "chosen", "database", "zone", "degrees", "east", "north", "like", "lies", "outside",
    "tables", "the", "of", "on", "and", "within", "decides", "fall", "different", "closest", "province",
    "parallel", "coordinates", "longitude", "latitude", "before", "is", "not", "a", "no", "need"};

// The words of a text, lower case; a letter of Vietnamese (any byte above 127), an
// apostrophe or a hyphen belongs to its word.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) || byte > 127 || c == '\'' || c == '-')
            words.back() += static_cast<char>(std::tolower(byte));
        else if (!words.back().empty())
            words.emplace_back();
    }
    return words;
}

// The option words a refusal lists are what the user types, and stay.
bool IsOptionWord(std::string_view word) {
    for (const HourBasis v : {HourBasis::Standard, HourBasis::Clock, HourBasis::Solar})
        if (word == Word(v)) return true;
    for (const CalendarRule v : {CalendarRule::Printed, CalendarRule::Vn, CalendarRule::Cn})
        if (word == Word(v)) return true;
    return word == Word(LateTi::NextDay) || word == Word(LateTi::SameDay) || word == Word(LeapRule::Same) ||
           word == Word(LeapRule::Split);
}

void ExpectTranslated(const std::string& english) {
    const std::string vietnamese = BirthTextInVietnamese(english);
    EXPECT_NE(vietnamese, english) << "no row for: " << english;
    for (const std::string& word : Words(vietnamese)) {
        if (IsOptionWord(word)) continue;
        for (const std::string_view left : kEnglishWords) EXPECT_NE(word, left) << english << "\n  -> " << vietnamese;
    }
}

BirthTexts Typed(std::string date, std::string time, std::string place) {
    BirthTexts t;
    t.date = std::move(date), t.time = std::move(time), t.place = std::move(place);
    return t;
}

// One request per sentence form (with its other options at their defaults), each named by
// what it makes the birth code say.
struct FormCase {
    const char* form;
    BirthTexts texts;
};

std::vector<FormCase> FormCases() {
    std::vector<FormCase> cases;
    auto add = [&cases](const char* form, BirthTexts texts) { cases.push_back({form, std::move(texts)}); };
    auto with = [](BirthTexts t, std::string BirthTexts::*field, std::string value) {
        t.*field = std::move(value);
        return t;
    };
    const BirthTexts hanoi = Typed("1990-05-17", "07:30", "Hanoi");
    // refusals of the moment
    add("not a date", Typed("1970-02-30", "12:00", "Hanoi"));
    add("unknown place with the closest", Typed("2000-01-01", "12:00", "Hanoy"));
    add("no place", Typed("2000-01-01", "12:00", ""));
    add("longitude alone", with(hanoi, &BirthTexts::longitude, "105.8"));
    add("latitude out of range",
        with(with(with(Typed("2000-01-01", "12:00", ""), &BirthTexts::longitude, "105.8"), &BirthTexts::latitude, "95"),
             &BirthTexts::zone, "Asia/Bangkok"));
    add("coordinates without a zone",
        with(with(Typed("2000-01-01", "12:00", ""), &BirthTexts::longitude, "105.8"), &BirthTexts::latitude, "21"));
    add("unknown zone", with(hanoi, &BirthTexts::zone, "Mars/Olympus"));
    add("a skipped clock time", Typed("1959-12-31", "23:30", "saigon"));
    add("outside the tables", Typed("2990-06-01", "12:00", "Hanoi"));
    // refusals of the typed texts
    add("no date", Typed("", "07:30", "Hanoi"));
    add("a bad date", Typed("1970/3/12", "07:30", "Hanoi"));
    add("no time", Typed("1990-05-17", "", "Hanoi"));
    add("a bad time", Typed("1990-05-17", "7.30", "Hanoi"));
    add("a bad longitude", with(hanoi, &BirthTexts::longitude, "đông"));
    add("a bad latitude", with(hanoi, &BirthTexts::latitude, "bắc"));
    add("a bad offset", with(hanoi, &BirthTexts::utcOffset, "+7h"));
    add("a bad hour basis", with(hanoi, &BirthTexts::hourBasis, "x"));
    add("a bad late Ti", with(hanoi, &BirthTexts::lateTi, "x"));
    add("a bad calendar", with(hanoi, &BirthTexts::calendar, "x"));
    add("a bad leap rule", with(hanoi, &BirthTexts::leap, "x"));
    // the clocks, the hour and the day
    add("an offset as given", with(hanoi, &BirthTexts::utcOffset, "+07:00"));
    add("daylight saving", Typed("1996-07-01", "12:00", "Paris"));
    add("the first of two, daylight saving", Typed("1996-10-27", "02:30", "Paris"));
    add("the first of two, standard", Typed("1975-06-12", "23:30", "Saigon"));
    add("the North before 1955", Typed("1950-06-01", "12:00", "Hanoi"));
    add("the hour on another day", Typed("1970-01-01", "00:30", "Saigon"));
    add("the clock time decides", with(hanoi, &BirthTexts::hourBasis, "clock"));
    add("the solar time decides", with(Typed("1996-10-27", "02:30", "Paris"), &BirthTexts::hourBasis, "solar"));
    add("late Ti, the next day", Typed("2024-02-09", "23:30", "Hanoi"));
    add("late Ti, the same day", with(Typed("2024-02-09", "23:30", "Hanoi"), &BirthTexts::lateTi, "same-day"));
    // the calendars and the lunar date
    add("calendar vn", with(hanoi, &BirthTexts::calendar, "vn"));
    add("calendar cn", with(hanoi, &BirthTexts::calendar, "cn"));
    add("printed before 1968", Typed("1960-01-01", "12:00", "Hanoi"));
    add("printed in the South", Typed("1970-03-12", "07:30", "Saigon"));
    add("printed in the North", Typed("1970-03-12", "07:30", "Hanoi"));
    add("a leap month", Typed("2020-06-11", "12:00", "Hanoi"));
    add("a leap month split", with(Typed("2020-06-11", "12:00", "Hanoi"), &BirthTexts::leap, "split"));
    return cases;
}

TEST(BirthTexts, EverySentenceOfEveryFormHasARow) {
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(c.form);
        for (const std::string& sentence : Sentences(c.texts)) ExpectTranslated(sentence);
        // The command line names the fields as flags.
        for (const std::string& sentence : Sentences(c.texts, false)) ExpectTranslated(sentence);
    }
    // Only a request made by hand reaches these.
    BirthRequest late;
    late.place = "Hanoi", late.hour = 24;
    std::string error;
    EXPECT_FALSE(Resolver().Resolve(late, error));
    ExpectTranslated(error);
    // No name reaches these today: every name of the one unit across the 17th parallel is
    // also an older row's, a typed name always has closest names, and the zone files are there.
    ExpectTranslated("\"Quảng Trị\" joins land north and south of the 17th parallel, whose clocks and calendars "
                     "differed before 13 Jun 1975: name the old province");
    ExpectTranslated("unknown place \"Hanoy\"");
    ExpectTranslated("time-zone database: /usr/share/zoneinfo: no such folder (is tzdata installed?)");
}

// Every place at a few moments and under every option: a new step or warning shows here
// without a case of its own.
TEST(BirthTexts, EveryStepAndWarningAcrossPlacesAndOptions) {
    constexpr const char* kMoments[][2] = {{"1950-06-01", "23:30"}, {"1960-01-01", "00:30"}, {"1970-03-12", "07:30"},
                                           {"1996-10-27", "02:30"}, {"2020-06-11", "12:00"}, {"2024-02-09", "23:30"}};
    constexpr const char* kOptions[][4] = {{"", "", "", ""},
                                           {"clock", "same-day", "vn", "split"},
                                           {"solar", "next-day", "cn", "same"}};
    std::size_t resolved = 0;
    for (const Place& place : AllPlaces()) {
        for (const auto& moment : kMoments) {
            for (const auto& options : kOptions) {
                BirthTexts t = Typed(moment[0], moment[1], std::string(place.name));
                t.hourBasis = options[0], t.lateTi = options[1], t.calendar = options[2], t.leap = options[3];
                std::string error;
                const std::optional<BirthRequest> request = MakeBirthRequest(t, error, true);
                ASSERT_TRUE(request) << error;
                const std::optional<BirthResult> result = Resolver().Resolve(*request, error);
                if (!result) {
                    ExpectTranslated(error);
                    continue;
                }
                ++resolved;
                for (const std::string& step : result->steps) ExpectTranslated(step);
                for (const std::string& warning : result->warnings) ExpectTranslated(warning);
            }
        }
    }
    EXPECT_GT(resolved, AllPlaces().size() * 12);
}

TEST(BirthTexts, ReadsAsAVietnameseReaderWritesIt) {
    struct Case {
        std::string_view english, vietnamese;
    };
    constexpr Case kCases[] = {
        {"23:30 on 31 Dec 1959 never happened in saigon: the clocks jumped from UTC+7 to UTC+8",
         "giờ 23:30 ngày 31/12/1959 không có ở saigon: đồng hồ nhảy từ UTC+7 lên UTC+8"},
        {"unknown place \"Hanoy\"; closest: Hà Nội, Hà Nam, Hòa Bình; --longitude, --latitude and --zone give any "
         "other place",
         "không tìm thấy nơi sinh \"Hanoy\"; tên gần nhất: Hà Nội, Hà Nam, Hòa Bình; nơi khác thì nhập kinh độ, vĩ độ "
         "và múi giờ (--longitude, --latitude, --zone)"},
        {"\"date\" must be YYYY-MM-DD, got '1970/3/12'", "ngày sinh phải có dạng YYYY-MM-DD, không phải '1970/3/12'"},
        {"2023-02-30 is not a date", "ngày 30/2/2023 không có thật"},
        {"clocks in Paris on 27 Oct 1996: UTC+2 (daylight saving) (the first of two: the clocks went back)",
         "đồng hồ ở Paris ngày 27/10/1996: UTC+2 (giờ mùa hè) (lần thứ nhất trong hai lần: đồng hồ lùi lại)"},
        {"standard time 01:30: the Suu hour", "giờ chuẩn 01:30: giờ Sửu"},
        {"standard time 23:30 on 31 Dec 1969: the Ti hour", "giờ chuẩn 23:30 ngày 31/12/1969: giờ Tý"},
        {"calendar as printed in Vietnam: UTC+7", "lịch in ở Việt Nam: UTC+7"},
        {"calendar as printed in the South: UTC+8", "lịch in ở miền Nam: UTC+8"},
        {"lunar date: day 16 of month 9, year Binh Ti", "âm lịch: ngày 16 tháng 9 năm Bính Tý"},
        {"lunar date: day 20 of the leap month 4; day 16 or later of a leap month counts as the next month: month 5, "
         "year Canh Ti",
         "âm lịch: ngày 20 tháng 4 nhuận; từ ngày 16 của tháng nhuận tính sang tháng sau: tháng 5, năm Canh Tý"},
        {"the time-zone database gives no standard offsets (/opt/zoneinfo/tzdata.zi: No such file or directory); "
         "UTC+1 is a guess: the nearest offset without daylight saving",
         "cơ sở dữ liệu múi giờ không cho giờ chuẩn (/opt/zoneinfo/tzdata.zi: No such file or directory); UTC+1 là "
         "ước đoán: độ lệch gần nhất không có giờ mùa hè"},
        {"02:30 happened twice that night in Paris (the clocks went back); the first was taken",
         "giờ 02:30 có hai lần trong đêm đó ở Paris (đồng hồ lùi lại); đã lấy lần thứ nhất"},
        {"the clock (02:30, Suu), standard (01:30, Suu) and solar (00:55, Ti) times fall in different hours; the "
         "standard time decides",
         "giờ đồng hồ (02:30, Sửu), giờ chuẩn (01:30, Sửu) và giờ mặt trời (00:55, Tý) thuộc những giờ khác nhau; "
         "tính theo giờ chuẩn"},
        // A place whose name looks like the sentence around it stays whole.
        {"clocks in Stratford on Avon on 1 Jan 2000: UTC+0", "đồng hồ ở Stratford on Avon ngày 1/1/2000: UTC+0"},
        // Anything else comes back as it was.
        {"Calendar data not loaded", "Calendar data not loaded"},
        {"standard time 01:30: the Xyz hour", "standard time 01:30: the Xyz hour"},
    };
    for (const Case& c : kCases) EXPECT_EQ(BirthTextInVietnamese(c.english), c.vietnamese) << c.english;
}

}  // namespace
}  // namespace orvan::reading
