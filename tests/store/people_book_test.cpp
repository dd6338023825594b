// The people book's operations on a scratch file: saving, reading, searching, removing with
// undo, the recent order, import all or nothing, and two programs on one book.

#include "store/people_book.h"
#include "store/person_lines.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/store/book_fixture.h"

namespace orvan::store {
namespace {

using storetest::InChild;
using storetest::Named;
using storetest::OpenBook;
using storetest::ScratchDir;

std::vector<std::string> Names(PeopleBook& book, const PeopleQuery& query) {
    std::vector<Person> people;
    const BookStatus status = book.List(query, people);
    EXPECT_TRUE(status.ok()) << status.message;
    std::vector<std::string> names;
    for (const Person& p : people) names.push_back(p.name);
    return names;
}

PeopleQuery ByTag(std::string tag) {
    PeopleQuery q;
    q.tag = std::move(tag);
    return q;
}
PeopleQuery ByText(std::string text) {
    PeopleQuery q;
    q.text = std::move(text);
    return q;
}
PeopleQuery ByName() {
    PeopleQuery q;
    q.order = PeopleOrder::Name;
    return q;
}

class PeopleBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = dir_.path() / "orvan" / "people.sqlite";
        book_ = OpenBook(file_);
        ASSERT_NE(book_, nullptr);
    }
    PersonId Add(Person p) {
        const BookStatus status = book_->Save(p);
        EXPECT_TRUE(status.ok()) << status.message;
        return p.id;
    }

    ScratchDir dir_;
    std::filesystem::path file_;
    std::unique_ptr<PeopleBook> book_;
};

TEST_F(PeopleBookTest, MissingBookIsEmptyAndMadeWithItsFolderByTheFirstSave) {
    EXPECT_TRUE(Names(*book_, {}).empty());
    EXPECT_FALSE(std::filesystem::exists(file_.parent_path()));
    Add(Named("Lan"));
    EXPECT_TRUE(std::filesystem::exists(file_));
    EXPECT_EQ(std::filesystem::status(file_.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(PeopleBookTest, SaveNewThenUpdateKeepsIdAndCreated) {
    Person p = Named("Nguyễn Thị Lan", {"gia đình"}, "1990-05-17");
    p.sex = "Nu";
    p.time = "08:30";
    p.place = "Hà Nội";
    p.longitude = 105.85;
    p.notes = "first";
    ASSERT_TRUE(book_->Save(p).ok());
    EXPECT_NE(p.id, 0);
    EXPECT_EQ(p.created, p.changed);
    const Millis created = p.created;

    p.notes = "second";
    p.tags = {"client", "gia đình"};
    ASSERT_TRUE(book_->Save(p).ok());
    Person read;
    ASSERT_TRUE(book_->Get(p.id, read).ok());
    EXPECT_EQ(read, p);
    EXPECT_EQ(read.created, created);
    EXPECT_GT(read.changed, created);
    EXPECT_EQ(read.tags, (std::vector<std::string>{"client", "gia đình"}));
}

TEST_F(PeopleBookTest, RefusalsChangeNothing) {
    const PersonId id = Add(Named("Lan"));
    struct Case { const char* what; Person person; BookError error; };
    Person badDate = Named("Lan");
    badDate.id = id;
    badDate.date = "1990-13-01";
    Person gone = Named("Gone");
    gone.id = 999;
    const Case cases[] = {
        {"bad date", badDate, BookError::Invalid},
        {"no name", Named(""), BookError::Invalid},
        {"removed meanwhile", gone, BookError::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person p = c.person;
        EXPECT_EQ(book_->Save(p).error, c.error);
    }
    EXPECT_EQ(Names(*book_, {}), std::vector<std::string>{"Lan"});
    Person removed;
    EXPECT_EQ(book_->Remove(999, removed).error, BookError::NotFound);
    EXPECT_EQ(book_->MarkOpened(999).error, BookError::NotFound);
}

TEST_F(PeopleBookTest, SearchWithoutCaseAndDiacriticsByDateAndTag) {
    Add(Named("Nguyễn Thị Lan", {"Gia đình"}, "1990-05-17"));
    Add(Named("NGUYỄN THỊ MAI", {"client"}, "1990-11-02"));
    Add(Named("Nguyên Thìn", {}, "1985-05-17"));
    Add(Named("Trần Văn Đức", {"gia dinh", "client"}, "1990-05-17"));
    Add(Named("Lê Thị Nguyệt"));
    constexpr PeopleOrder kRecent = PeopleOrder::Recent;
    struct Case { std::string text, date, tag; PeopleOrder order; std::size_t limit; std::vector<std::string> names; };
    // clang-format off
    const Case cases[] = {
        // text          date          tag         order              limit
        {"nguyen thi",   "",           "",         kRecent,           0, {"Nguyên Thìn", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"Nguyễn  thị ", "",           "",         kRecent,           0, {"Nguyên Thìn", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"thi mai",      "",           "",         kRecent,           0, {"NGUYỄN THỊ MAI"}},
        {"nguyen",       "",           "",         kRecent,           0, {"Nguyên Thìn", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"nguy",         "",           "",         kRecent,           0, {"Lê Thị Nguyệt", "Nguyên Thìn", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"duc",          "",           "",         kRecent,           0, {"Trần Văn Đức"}},
        {"ĐỨC",          "",           "",         kRecent,           0, {"Trần Văn Đức"}},
        {"  ",           "",           "",         kRecent,           0, {"Lê Thị Nguyệt", "Trần Văn Đức", "Nguyên Thìn", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"zz",           "",           "",         kRecent,           0, {}},
        {"",             "1990-05-17", "",         kRecent,           0, {"Trần Văn Đức", "Nguyễn Thị Lan"}},
        {"",             "1990",       "",         kRecent,           0, {"Trần Văn Đức", "NGUYỄN THỊ MAI", "Nguyễn Thị Lan"}},
        {"",             "1990-05",    "",         kRecent,           0, {"Trần Văn Đức", "Nguyễn Thị Lan"}},
        {"",             "",           "gia dinh", kRecent,           0, {"Trần Văn Đức", "Nguyễn Thị Lan"}},
        {"",             "",           "CLIENT",   kRecent,           0, {"Trần Văn Đức", "NGUYỄN THỊ MAI"}},
        {"",             "",           "gia",      kRecent,           0, {}},
        {"nguyen",       "",           "client",   kRecent,           0, {"NGUYỄN THỊ MAI"}},
        {"",             "",           "",         PeopleOrder::Name, 0, {"Lê Thị Nguyệt", "Nguyễn Thị Lan", "NGUYỄN THỊ MAI", "Nguyên Thìn", "Trần Văn Đức"}},
        {"nguy",         "",           "",         kRecent,           2, {"Lê Thị Nguyệt", "Nguyên Thìn"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "|" + c.date + "|" + c.tag);
        PeopleQuery query;
        query.text = c.text, query.date = c.date, query.tag = c.tag, query.order = c.order, query.limit = c.limit;
        EXPECT_EQ(Names(*book_, query), c.names);
    }
}

// A term with nothing the fold keeps (signs, other scripts) is matched as given, never
// dropped; a tag matches whole, so "c++" is not "c".
TEST_F(PeopleBookTest, TermsThatFoldToNothingStillFilter) {
    Add(Named("Иван Петров", {"c"}));
    Add(Named("100% Lan", {"c++"}));
    Add(Named("家族 Mai", {"家族"}));
    Add(Named("Duc_Tran", {"%"}));
    Add(Named("Hoa", {"C"}));
    struct Case { std::string text, tag; std::vector<std::string> names; };
    // clang-format off
    const Case cases[] = {
        // text     tag      names, by name
        {"%",      "",      {"100% Lan"}},
        {"家族",   "",      {"家族 Mai"}},
        {"Иван",   "",      {"Иван Петров"}},
        {"иван",   "",      {}},
        {"\\",   "",      {}},
        {"*",      "",      {}},
        {"_",      "",      {"Duc_Tran"}},
        {"",       "c++",   {"100% Lan"}},
        {"",       "C++",   {"100% Lan"}},
        {"",       "c",     {"Иван Петров", "Hoa"}},
        {"",       "c+",    {}},
        {"",       "%",     {"Duc_Tran"}},
        {"",       "_",     {}},
        {"",       "\\",  {}},
        {"",       "家族",  {"家族 Mai"}},
        {"",       "家",    {}},
        {"lan",    "c++",   {"100% Lan"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "|" + c.tag);
        PeopleQuery query = ByName();
        query.text = c.text, query.tag = c.tag;
        EXPECT_EQ(Names(*book_, query), c.names);
    }
}

TEST_F(PeopleBookTest, RecentOrderAndLastOpened) {
    const PersonId lan = Add(Named("Lan"));
    const PersonId mai = Add(Named("Mai"));
    Add(Named("Duc"));
    std::optional<Person> last;
    ASSERT_TRUE(book_->LastOpened(last).ok());
    EXPECT_FALSE(last);

    ASSERT_TRUE(book_->MarkOpened(mai).ok());
    ASSERT_TRUE(book_->MarkOpened(lan).ok());
    EXPECT_EQ(Names(*book_, {}), (std::vector<std::string>{"Lan", "Mai", "Duc"}));
    ASSERT_TRUE(book_->LastOpened(last).ok());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->name, "Lan");
    EXPECT_TRUE(last->lastOpened);

    Person mai2;
    ASSERT_TRUE(book_->Get(mai, mai2).ok());
    ASSERT_TRUE(book_->Save(mai2).ok());  // saving counts as recent too
    EXPECT_EQ(Names(*book_, {}), (std::vector<std::string>{"Mai", "Lan", "Duc"}));
}

TEST_F(PeopleBookTest, RemoveThenRestoreBringsBackTheSamePerson) {
    const PersonId id = Add(Named("Lan", {"a", "b"}, "1990-05-17"));
    ASSERT_TRUE(book_->MarkOpened(id).ok());
    Person before;
    ASSERT_TRUE(book_->Get(id, before).ok());
    Person removed;
    ASSERT_TRUE(book_->Remove(id, removed).ok());
    EXPECT_EQ(removed, before);
    Person none;
    EXPECT_EQ(book_->Get(id, none).error, BookError::NotFound);
    EXPECT_TRUE(Names(*book_, ByTag("a")).empty());  // the tags went with the person

    // A new person never takes a removed one's id, so the undo always fits.
    const PersonId other = Add(Named("Mai"));
    EXPECT_GT(other, id);
    ASSERT_TRUE(book_->Restore(removed).ok());
    Person after;
    ASSERT_TRUE(book_->Get(id, after).ok());
    EXPECT_EQ(after, before);
    EXPECT_EQ(book_->Restore(removed).error, BookError::Invalid);  // twice: the id is taken
}

TEST_F(PeopleBookTest, ImportIsAllOrNothing) {
    const PersonId lan = Add(Named("Lan"));
    std::vector<Person> people = {Named("Mai"), Named("Lan again"), Named("Duc")};
    people[1].id = lan;
    people[2].id = 500;
    ImportCounts counts;
    ASSERT_TRUE(book_->Import(people, counts).ok());
    EXPECT_EQ(counts.added, 2u);
    EXPECT_EQ(counts.updated, 1u);
    EXPECT_EQ(Names(*book_, ByName()), (std::vector<std::string>{"Duc", "Lan again", "Mai"}));
    Person duc;
    EXPECT_TRUE(book_->Get(500, duc).ok());

    const std::vector<Person> withBad = {Named("Hoa"), Named("")};
    EXPECT_EQ(book_->Import(withBad, counts).error, BookError::Invalid);
    EXPECT_EQ(Names(*book_, ByText("hoa")), std::vector<std::string>{});
}

// Lines without an id are numbered above every id of the book and of the lines, so a
// later line's own id never lands on a person the import just added.
TEST_F(PeopleBookTest, ImportNumbersNewPeopleAboveEveryGivenId) {
    Add(Named("seed"));
    std::vector<Person> people = {Named("new1"), Named("new2"), Named("explicit3")};
    people[2].id = 3;
    ImportCounts counts;
    ASSERT_TRUE(book_->Import(people, counts).ok());
    EXPECT_EQ(counts.added, 3u);
    EXPECT_EQ(counts.updated, 0u);
    struct Expected { PersonId id; const char* name; };
    for (const Expected e : {Expected{1, "seed"}, {3, "explicit3"}, {4, "new1"}, {5, "new2"}}) {
        Person p;
        ASSERT_TRUE(book_->Get(e.id, p).ok()) << e.id;
        EXPECT_EQ(p.name, e.name);
    }
    // A removed id is never given again.
    Person removed;
    ASSERT_TRUE(book_->Remove(5, removed).ok());
    ASSERT_TRUE(book_->Import(std::vector<Person>{Named("new3")}, counts).ok());
    EXPECT_EQ(Names(*book_, ByText("new3")), std::vector<std::string>{"new3"});
    Person newest;
    EXPECT_TRUE(book_->Get(6, newest).ok());

    std::vector<Person> last = {Named("top"), Named("after top")};
    last[0].id = INT64_MAX;
    EXPECT_EQ(book_->Import(last, counts).error, BookError::Invalid);
    EXPECT_EQ(Names(*book_, ByText("top")), std::vector<std::string>{});
}

// Whatever the book takes, export writes as one line that import reads: a person whose
// escaped line would pass the limit is refused when stored.
TEST_F(PeopleBookTest, APersonWhoseLineWouldPassTheLimitIsRefused) {
    struct Case { const char* what; std::size_t quotes, controls; bool taken; };
    const Case cases[] = {
        {"controls escape six times", 0, 175000, false},
        {"quotes escape twice", 530000, 0, false},
        {"both together", 131000, 131000 + 10000, false},
        {"just under", 0, 174000, true},
        {"quotes just under", 524000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person p = Named("Lan" + std::string(c.quotes, '"'));
        p.notes = std::string(c.controls, '\x01');
        Person saved = p;
        const BookStatus status = book_->Save(saved);
        EXPECT_EQ(status.ok(), c.taken) << status.message;
        std::vector<Person> one = {p};
        ImportCounts counts;
        EXPECT_EQ(book_->Import(one, counts).ok(), c.taken);
        std::string line;
        AppendPersonLine(line, p);
        EXPECT_EQ(line.size() <= kMaxPersonLineBytes, c.taken) << line.size();
        if (!c.taken) {
            EXPECT_NE(status.message.find("bytes"), std::string::npos) << status.message;
        }
    }
}

TEST_F(PeopleBookTest, TwoProgramsSeeEachOthersChanges) {
    Add(Named("Lan"));
    EXPECT_FALSE(book_->ChangedElsewhere());
    ASSERT_EQ(InChild([&] {
                  auto other = OpenBook(file_);
                  Person mai = Named("Mai");
                  return other && other->Save(mai).ok() ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(book_->ChangedElsewhere());
    EXPECT_FALSE(book_->ChangedElsewhere());
    EXPECT_EQ(Names(*book_, ByName()), (std::vector<std::string>{"Lan", "Mai"}));
}

TEST_F(PeopleBookTest, ABookCreatedElsewhereIsSeen) {
    ASSERT_EQ(InChild([&] {
                  Person lan = Named("Lan");
                  return OpenBook(file_)->Save(lan).ok() ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(book_->ChangedElsewhere());
    EXPECT_EQ(Names(*book_, {}), std::vector<std::string>{"Lan"});
}

TEST_F(PeopleBookTest, BusyBookWaitsBrieflyThenSaysSo) {
    Add(Named("Lan"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // The other program holds the write lock for a second.
        sqlite3* db = nullptr;
        sqlite3_open(file_.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        usleep(1000 * 1000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    auto impatient = OpenBook(file_, nullptr, 200);
    Person mai = Named("Mai");
    const auto start = std::chrono::steady_clock::now();
    const BookStatus status = impatient->Save(mai);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(status.error, BookError::Busy);
    EXPECT_NE(status.message.find("busy"), std::string::npos) << status.message;
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(900));
    EXPECT_EQ(Names(*impatient, {}), std::vector<std::string>{"Lan"});  // readers are not blocked
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(impatient->Save(mai).ok());  // and once the lock is gone the save goes through
}

TEST(DefaultBookPath, FollowsXdgDataHomeElseHome) {
    const std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/lan", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(DefaultBookPath(), "/data/orvan/people.sqlite");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    EXPECT_EQ(DefaultBookPath(), "/home/lan/.local/share/orvan/people.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultBookPath(), "/home/lan/.local/share/orvan/people.sqlite");
    setenv("HOME", savedHome.c_str(), 1);
    if (!savedData.empty()) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

}  // namespace
}  // namespace orvan::store
