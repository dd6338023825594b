// What the book takes of the fields a chart is cast from: refusals that name the field, the
// text and the accepted values; names kept in the engine's spelling; and books written
// before the check, which still open and export but ask for a valid value on save.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/people_book.h"
#include "store/person_lines.h"
#include "tests/store/book_fixture.h"

namespace orvan::store {
namespace {

using storetest::OpenBook;
using storetest::ScratchDir;

Person Lan(std::string Person::*field, std::string value) {
    Person p;
    p.name = "Lan";
    p.*field = std::move(value);
    return p;
}

struct BadField { std::string Person::*field; std::string_view value; std::string_view key; std::string_view reason; };
// clang-format off
const BadField kBadFields[] = {
    {&Person::sex,        "male",      "sex",        "sex \"male\": not Nam or Nu"},
    {&Person::sex,        "N",         "sex",        "sex \"N\": not Nam or Nu"},
    {&Person::lunarDay,   "31",        "lunarDay",   "lunar day \"31\": not a number from 1 to 30"},
    {&Person::lunarDay,   "mười",      "lunarDay",   "lunar day \"mười\": not a number from 1 to 30"},
    {&Person::lunarMonth, "13",        "lunarMonth", "lunar month \"13\": not a number from 1 to 12"},
    {&Person::yearStem,   "Ti",        "yearStem",   "year stem \"Ti\": not "},
    {&Person::yearBranch, "Giap",      "yearBranch", "year branch \"Giap\": not "},
    {&Person::yearBranch, "Tỹ",        "yearBranch", "year branch \"Tỹ\": not "},
    {&Person::hour,       "25:00",     "hour",       "hour \"25:00\": not "},
    {&Person::hour,       "morning",   "hour",       "hour \"morning\": not "},
    {&Person::place,      "Hanoii",    "place",      "unknown place \"Hanoii\"; closest: Hà Nội"},
    {&Person::place,      "Atlantis",  "place",      "unknown place \"Atlantis\""},
};
// clang-format on

TEST(CheckedPerson, RefusesEachBadFieldByName) {
    for (const BadField& c : kBadFields) {
        SCOPED_TRACE(c.value);
        const Outcome<Person> checked = CheckedPerson(Lan(c.field, std::string(c.value)));
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.refusal().field, c.key);
        EXPECT_EQ(checked.refusal().value, c.value);
        EXPECT_FALSE(checked.refusal().accepted.empty());
        EXPECT_EQ(checked.refusal().reason.substr(0, c.reason.size()), c.reason);
    }
}

struct Spelling { std::string Person::*field; std::string_view typed; std::string_view kept; };
// clang-format off
const Spelling kSpellings[] = {
    {&Person::sex,        "nữ",       "Nu"},
    {&Person::sex,        "NAM",      "Nam"},
    {&Person::lunarDay,   "07",       "7"},
    {&Person::yearStem,   "giáp",     "Giap"},
    {&Person::yearStem,   "Qu'y",     "Qui"},
    {&Person::yearBranch, "tý",       "Ti"},
    {&Person::yearBranch, "tỵ",       "Ty"},
    {&Person::hour,       "7:30",     "07:00 - 08:59 (Thin)"},
    {&Person::hour,       "23h15",    "23:00 - 0:59 (Ti)"},
    {&Person::hour,       "Ngo",      "11:00 - 12:59 (Ngo)"},
    {&Person::place,      "ha noi",   "ha noi"},  // found, and kept as given
};
// clang-format on

TEST(CheckedPerson, KeepsNamesAsTheEngineSpellsThem) {
    for (const Spelling& c : kSpellings) {
        SCOPED_TRACE(c.typed);
        const Outcome<Person> checked = CheckedPerson(Lan(c.field, std::string(c.typed)));
        ASSERT_TRUE(checked.ok()) << checked.refusal().reason;
        EXPECT_EQ((*checked).*c.field, c.kept);
    }
}

TEST(CheckedPerson, FieldsNotGivenStayEmptyAndFormatChecksComeFirst) {
    const Outcome<Person> onlyName = CheckedPerson(Lan(&Person::notes, "x"));
    ASSERT_TRUE(onlyName.ok());
    EXPECT_EQ(*onlyName, Lan(&Person::notes, "x"));
    const Outcome<Person> noName = CheckedPerson(Lan(&Person::name, ""));
    ASSERT_FALSE(noName.ok());
    EXPECT_EQ(noName.refusal().reason, "name is empty");
}

// A person line goes through the same check, so import, save_person and the page's files agree.
TEST(CheckedPerson, PersonLinesAreCheckedAndRespelled) {
    Person person;
    std::string reason;
    EXPECT_FALSE(ParsePersonLine(R"({"name":"Lan","sex":"male"})", person, reason));
    EXPECT_EQ(reason, "sex \"male\": not Nam or Nu");
    ASSERT_TRUE(ParsePersonLine(R"({"name":"Lan","sex":"nữ","yearBranch":"hợi"})", person, reason)) << reason;
    std::string line;
    AppendPersonLine(line, person);
    EXPECT_EQ(line, R"({"name":"Lan","sex":"Nu","yearBranch":"Hoi"})");

    // Ids of the page's first book are texts: refused, unless the reader takes them as new.
    const std::string_view pageLine = R"({"name":"Lan","id":"3f2a9c"})";
    EXPECT_FALSE(ParsePersonLine(pageLine, person, reason));
    EXPECT_EQ(reason, "value of \"id\" is not a positive whole number");
    ASSERT_TRUE(ParsePersonLine(pageLine, person, reason, TextIds::New)) << reason;
    EXPECT_EQ(person.id, 0);
}

struct BatchCase { std::string_view person; std::string_view line; };
// clang-format off
const BatchCase kBatchLines[] = {
    // the whole moment: its keys alone, as batch refuses a line that mixes them with the lunar ones
    {R"({"id":1,"name":"Lan","sex":"Nu","lunarDay":"3","hour":"Ngo","date":"1990-05-17","time":"08:30","place":"Hà Nội","hourBasis":"clock","notes":"n","tags":["a"]})",
     R"({"name":"Lan","sex":"Nu","date":"1990-05-17","time":"08:30","place":"Hà Nội","hourBasis":"clock"})"},
    {R"({"id":2,"name":"Mai","date":"1990-05-17","time":"08:30","longitude":106.7,"latitude":10.78,"zone":"Asia/Ho_Chi_Minh"})",
     R"({"name":"Mai","date":"1990-05-17","time":"08:30","zone":"Asia/Ho_Chi_Minh","longitude":106.7,"latitude":10.78})"},
    // a moment without its time: the lunar data, which cast
    {R"({"id":3,"name":"Duc","sex":"Nam","lunarDay":"15","lunarMonth":"8","yearStem":"Qui","yearBranch":"Hoi","date":"1990-05-17","latitude":10.78})",
     R"({"name":"Duc","sex":"Nam","lunarDay":"15","lunarMonth":"8","yearStem":"Qui","yearBranch":"Hoi"})"},
    // neither complete: the moment as far as it goes, for batch to say what is missing
    {R"({"id":4,"name":"Hoa","date":"1990-05-17"})", R"({"name":"Hoa","date":"1990-05-17"})"},
    {R"({"id":5,"name":"Tu"})",                      R"({"name":"Tu"})"},
};
// clang-format on

TEST(PersonLine, BatchLinesCarryOneKindOfBirthData) {
    for (const BatchCase& c : kBatchLines) {
        SCOPED_TRACE(c.person);
        Person person;
        std::string reason;
        ASSERT_TRUE(ParsePersonLine(c.person, person, reason)) << reason;
        std::string line;
        AppendBatchLine(line, person);
        EXPECT_EQ(line, c.line);
    }
}

// A book saved before the check holds what it was given; nothing of it is lost.
TEST(CheckedPerson, AnOlderBookOpensAndExportsButAnEditAsksForValidValues) {
    ScratchDir dir;
    const std::filesystem::path file = dir.path() / "people.sqlite";
    Person lan = Lan(&Person::notes, "kept");
    {
        auto book = OpenBook(file);
        ASSERT_TRUE(book->Save(lan).ok());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE person SET sex = 'male', place = 'Hanoii'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto book = OpenBook(file);
    ASSERT_NE(book, nullptr);
    std::string lines;
    ASSERT_TRUE(book->ForEach([&](const Person& p) { return AppendPersonLine(lines, p), true; }).ok());
    EXPECT_EQ(lines, R"({"id":1,"name":"Lan","sex":"male","place":"Hanoii","notes":"kept"})");

    // Removing and undoing brings back what was there, checked or not.
    Person stored;
    ASSERT_TRUE(book->Remove(lan.id, stored).ok());
    ASSERT_TRUE(book->Restore(stored).ok());
    ASSERT_TRUE(book->Get(lan.id, stored).ok());
    EXPECT_EQ(stored.sex, "male");

    stored.notes = "changed";
    BookStatus status = book->Save(stored);
    EXPECT_EQ(status.error, BookError::Invalid);
    EXPECT_NE(status.message.find("sex \"male\": not Nam or Nu"), std::string::npos) << status.message;
    stored.sex = "Nam";
    status = book->Save(stored);
    EXPECT_NE(status.message.find("unknown place \"Hanoii\""), std::string::npos) << status.message;
    stored.place = "Hà Nội";
    EXPECT_TRUE(book->Save(stored).ok());
}

}  // namespace
}  // namespace orvan::store
