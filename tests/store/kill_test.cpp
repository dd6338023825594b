// A writer killed with SIGKILL at random moments, a few hundred times: each time the book
// must pass SQLite's integrity check and hold each change whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>

#include "store/people_book.h"
#include "tests/store/book_fixture.h"

namespace orvan::store {
namespace {

using storetest::Named;
using storetest::OpenBook;
using storetest::ScratchDir;

constexpr int kGroup = 40;          // people 1..kGroup are rewritten by one import each round
constexpr PersonId kEdited = 1000;  // a person saved with matching notes and tags each round

// Rounds of changes until killed; every change has a shape the check can recognise.
[[noreturn]] void Writer(const std::filesystem::path& file, unsigned seed) {
    auto book = OpenBook(file);
    if (!book) _exit(1);
    for (unsigned round = seed;; ++round) {
        const std::string mark = "round " + std::to_string(round);
        std::vector<Person> group;
        for (int i = 1; i <= kGroup; ++i) {
            group.push_back(Named("Người " + std::to_string(i), {mark, "group"}));
            group.back().id = i;
            group.back().notes = mark;
        }
        Person edited = Named("Sửa", {mark});
        edited.id = kEdited;
        edited.notes = mark;
        group.push_back(edited);
        ImportCounts counts;
        book->Import(group, counts);
        Person extra = Named("Thêm " + mark, {mark});
        book->Save(extra);
        Person removed;
        if (book->Remove(extra.id, removed).ok()) book->Restore(removed);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string result = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "no answer";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// The group is all of one round, and every person's notes match their first tag. `round`:
// the group's round, empty before the first import landed.
void CheckBook(const std::filesystem::path& file, std::string& round) {
    ASSERT_EQ(IntegrityCheck(file), "ok");
    BookStatus status;
    auto book = OpenBook(file, &status);
    ASSERT_NE(book, nullptr) << status.message;
    std::vector<Person> people;
    ASSERT_TRUE(book->List({}, people).ok());
    std::set<std::string> groupRounds;
    int inGroup = 0;
    for (const Person& p : people) {
        ASSERT_FALSE(p.tags.empty()) << p.name;
        EXPECT_EQ(p.notes.empty() ? p.tags.front() : p.notes, p.tags.front()) << p.name;
        if (p.id <= kGroup) ++inGroup, groupRounds.insert(p.notes);
    }
    EXPECT_TRUE(inGroup == 0 || inGroup == kGroup) << inGroup;
    EXPECT_LE(groupRounds.size(), 1u);
    round = groupRounds.empty() ? "" : *groupRounds.begin();
}

TEST(BookKill, KilledWriterLeavesTheBookWhole) {
    ScratchDir dir;
    const std::filesystem::path file = dir.path() / "people.sqlite";
    std::mt19937 random(12345);
    // The window widens while kills land before any change did (a slow, sanitized or busy
    // machine), so most kills still fall in the middle of a change.
    int windowUs = 25000;
    constexpr int kKills = 300;
    int progressed = 0;  // kills after which the book held a round it had not held before
    std::string lastRound;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t writer = fork();
        if (writer == 0) Writer(file, static_cast<unsigned>(kill) * 1000);
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, windowUs)(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
        std::string round;
        CheckBook(file, round);
        if (HasFatalFailure() || HasFailure()) return;
        if (round != lastRound) {
            ++progressed, lastRound = round;
            windowUs = std::max(25000, windowUs - windowUs / 10);
        } else if (windowUs < 400000) {
            windowUs += windowUs / 4;
        }
    }
    // Most kills must land while changes are going on, not before the writer starts.
    EXPECT_GT(progressed, kKills / 3);
}

}  // namespace
}  // namespace orvan::store
