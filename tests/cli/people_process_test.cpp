// orvan-cli people as a real process, for the faults that live in the process: damaged
// copies of a book, read-only books and folders as unprivileged users, a report that
// cannot be written, input that cannot be read or never ends, and a person at the line
// limit going through export and import.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvan::cli {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out, err;
};

struct RunSpec {
    std::vector<std::string> args;  // after "orvan-cli people"
    std::string in;                 // a path opened as stdin
    std::string out;                // a path opened as stdout; empty: captured
    uid_t uid;                      // 0: as the test runs
    int seconds;
    std::string libraryPath = {};   // LD_LIBRARY_PATH of the run; empty: as the test's
};

void ReadInto(int& fd, std::string& to) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) return to.append(buffer, static_cast<std::size_t>(n)), void();
    ::close(fd);
    fd = -1;
}

// Runs orvan-cli people; a run past its time is killed and fails the test.
Ran Run(const RunSpec& spec) {
    std::vector<std::string> argv{ORVAN_CLI_PROGRAM, "people"};
    argv.insert(argv.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(spec.in.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) ::_exit(126);
        const int out = spec.out.empty() ? outPipe[1] : ::open(spec.out.c_str(), O_WRONLY);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(errPipe[1], STDERR_FILENO) < 0) ::_exit(126);
        if (spec.uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(spec.uid) != 0 || ::setuid(spec.uid) != 0))
            ::_exit(125);
        if (!spec.libraryPath.empty() && ::setenv("LD_LIBRARY_PATH", spec.libraryPath.c_str(), 1) != 0) ::_exit(124);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Ran ran;
    int fds[2] = {outPipe[0], errPipe[0]};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(spec.seconds);
    while ((fds[0] >= 0 || fds[1] >= 0) && std::chrono::steady_clock::now() < end) {
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (::poll(p, 2, 100) <= 0) continue;
        if (p[0].revents != 0) ReadInto(fds[0], ran.out);
        if (p[1].revents != 0) ReadInto(fds[1], ran.err);
    }
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) ::usleep(2000);
    if (reaped != pid) {
        ADD_FAILURE() << "still running after " << spec.seconds << " s: killed";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

Ran People(std::vector<std::string> args, std::string in = "/dev/null", std::string out = {}, uid_t uid = 0,
           int seconds = 20) {
    return Run({std::move(args), std::move(in), std::move(out), uid, seconds});
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Opened as immutable, so that looking leaves no -wal or -shm behind; a book a killed
// writer left with its -wal is opened the ordinary way, which takes the -wal in.
std::string Pragma(const fs::path& file, const std::string& sql, bool immutable = true) {
    sqlite3* db = nullptr;
    if (immutable)
        sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr);
    else
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::string result = "no answer";
    if (sqlite3_step(stmt) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

bool HasSideFiles(const fs::path& book) {
    return fs::exists(book.string() + "-wal") || fs::exists(book.string() + "-shm");
}

class PeopleProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvan-people-process-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Other users walk through it in the read-only cases.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) fs::permissions(entry.path(), fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path File(const std::string& name, const std::string& text) {
        WriteBytes(dir_ / name, text);
        return dir_ / name;
    }
    // A small book of `people` people, closed, so everything is in the one file.
    fs::path MakeBook(const fs::path& book, int people = 40) {
        std::string lines;
        for (int i = 1; i <= people; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "{\"name\":\"Người số %d\",\"date\":\"1990-05-%02d\",\"tags\":[\"t%d\"]}\n", i,
                          i % 28 + 1, i % 5);
            lines += line;
        }
        const Ran made = People({"import", File("made.jsonl", lines).string(), "--db", book.string()});
        EXPECT_EQ(made.status, 0) << made.err;
        EXPECT_FALSE(HasSideFiles(book));
        return book;
    }

    fs::path dir_;
};

// SQLite is loaded when a book is first opened: a library that cannot be loaded, or lacks
// a function the book calls, fails the command with the reason and leaves the book as it was.
TEST_F(PeopleProcessTest, ABookWithoutAUsableSqliteLibraryIsRefused) {
    const fs::path book = MakeBook(dir_ / "book.sqlite", 3);
    const std::string before = ReadBytes(book);
    fs::create_directory(dir_ / "garbage");
    File("garbage/libsqlite3.so.0", "not a library\n");
    struct LibraryCase {
        std::string folder;
        std::string reason;
    };
    const LibraryCase cases[] = {
        {ORVAN_FAKE_SQLITE_DIR, "libsqlite3.so.0: no function sqlite3_"},
        {(dir_ / "garbage").string(), "libsqlite3.so.0: file too short"},
    };
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(c.folder);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", "--db", book.string()},
              std::vector<std::string>{"add", "--name", "Lan", "--db", book.string()},
              std::vector<std::string>{"add", "--name", "Lan", "--db", (dir_ / "new.sqlite").string()}}) {
            const Ran ran = cli::Run({args, "/dev/null", {}, 0, 20, c.folder});
            EXPECT_EQ(ran.status, 1) << ran.err;
            EXPECT_EQ(ran.out, "");
            EXPECT_NE(ran.err.find("the book cannot be opened without the SQLite library"), std::string::npos) << ran.err;
            EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
        }
        EXPECT_EQ(ReadBytes(book), before);
        EXPECT_FALSE(HasSideFiles(book));
        EXPECT_FALSE(fs::exists(dir_ / "new.sqlite"));
    }
    // The same commands with the system library: the book was only left alone.
    const Ran listed = People({"list", "--db", book.string()});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(LineCount(listed.out), 3u);
}

// Bit flips in index pages, which quick_check at open does not see: no change is written, the file stays as it was, and the message says how to save what can be read.
TEST_F(PeopleProcessTest, ADamagedBookIsNeverWritten) {
    const fs::path book = MakeBook(dir_ / "book.sqlite");
    const std::string whole = ReadBytes(book);
    const std::size_t pageSize = std::stoul(Pragma(book, "PRAGMA page_size"));
    struct FlipCase { const char* index; std::size_t fromPageEnd; int bit; };
    // clang-format off
    const FlipCase kFlips[] = {
        // index               bytes from the end of its root page   bit
        {"person_by_name",      1,                                    0},
        {"person_by_name",     20,                                    3},
        {"person_by_date",      8,                                    0},
        {"person_by_date",     12,                                    3},
        {"tag_by_folded",      12,                                    3},
        {"person_by_recent",   50,                                    0},
    };
    // clang-format on
    const fs::path line = File("one.jsonl", "{\"name\":\"Mới\"}\n");
    for (const FlipCase& f : kFlips) {
        SCOPED_TRACE(std::string(f.index) + " " + std::to_string(f.fromPageEnd) + " bit " + std::to_string(f.bit));
        const std::size_t root = std::stoul(Pragma(book, "SELECT rootpage FROM sqlite_schema WHERE name = '" + std::string(f.index) + "'"));
        std::string bytes = whole;
        bytes[root * pageSize - f.fromPageEnd] ^= static_cast<char>(1 << f.bit);
        const fs::path copy = dir_ / "damaged.sqlite";
        WriteBytes(copy, bytes);
        ASSERT_NE(Pragma(copy, "PRAGMA integrity_check"), "ok") << "the flip must damage the book";
        const std::vector<std::vector<std::string>> kWrites = {
            {"add", "--name", "Lan"}, {"edit", "1", "--notes", "n"}, {"remove", "2"}, {"import", line.string()}};
        for (std::vector<std::string> args : kWrites) {
            SCOPED_TRACE(args.front());
            args.insert(args.end(), {"--db", copy.string()});
            const Ran r = People(args);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(copy.string() + ": the book is damaged; it is left as it is"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("see 'orvan-cli people --help'"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(ReadBytes(copy) == bytes) << "the damaged book was written";
            EXPECT_FALSE(HasSideFiles(copy));
        }
        const Ran exported = People({"export", "--db", copy.string()});
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(LineCount(exported.out), 40u);
    }
    EXPECT_NE(People({"--help"}).out.find("'.recover'"), std::string::npos);
}

// A damaged page that the check at open finds: export still writes every person before
// it, and says what else to try; changes are refused as before.
TEST_F(PeopleProcessTest, ExportSavesWhatADamagedBookStillHolds) {
    const fs::path book = MakeBook(dir_ / "book.sqlite", 400);
    const std::size_t pageSize = std::stoul(Pragma(book, "PRAGMA page_size"));
    // The third leaf of the table: the people on the first two come before the damage.
    const std::size_t leaf = std::stoul(Pragma(
        book, "SELECT pageno FROM dbstat WHERE name = 'person' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 2"));
    const std::size_t before = std::stoul(Pragma(
        book, "SELECT sum(ncell) FROM (SELECT ncell FROM dbstat WHERE name = 'person' AND pagetype = 'leaf' "
              "ORDER BY pageno LIMIT 2)"));
    std::string bytes = ReadBytes(book);
    bytes.replace((leaf - 1) * pageSize + 16, 512, 512, '\xA5');
    WriteBytes(book, bytes);
    ASSERT_NE(Pragma(book, "PRAGMA quick_check"), "ok");
    const Ran exported = People({"export", "--db", book.string()});
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.err.find("the book is damaged"), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("'.recover'"), std::string::npos) << exported.err;
    const std::size_t lines = LineCount(exported.out);
    EXPECT_GE(lines, before);
    EXPECT_GT(before, 50u);
    EXPECT_LT(lines, 400u);
    EXPECT_EQ(exported.out.rfind("{\"id\":1,", 0), 0u);
    const Ran added = People({"add", "--name", "Lan", "--db", book.string()});
    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(ReadBytes(book), bytes);
}

// Tests run as root, who writes anything: the readers here are unprivileged users.
constexpr uid_t kOwner = 65534;  // nobody
constexpr uid_t kOther = 65533;  // a second user with no name, as setuid allows

TEST_F(PeopleProcessTest, ReadOnlyBooksAreReadAndLeaveNothingBehind) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to unprivileged users needs root";
    const auto own = [](const fs::path& p, uid_t uid, fs::perms perms) {
        ASSERT_EQ(::chown(p.c_str(), uid, uid), 0);
        fs::permissions(p, perms);
    };
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kShared = kReadOnly | fs::perms::owner_write;
    struct ReadOnlyCase { const char* what; fs::perms book; fs::perms folder; uid_t reader; };
    const ReadOnlyCase kCases[] = {
        {"a read-only book", kReadOnly, fs::perms::all, kOwner},
        {"another user's book", kShared, fs::perms::all, kOther},
        {"a read-only folder", kShared,
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec, kOwner},
    };
    for (const ReadOnlyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_ / "folder";
        fs::create_directory(folder);
        const fs::path book = MakeBook(folder / "book.sqlite");
        const std::string before = ReadBytes(book);
        own(book, kOwner, c.book);
        own(folder, kOwner, c.folder);
        const std::string db = book.string();
        const Ran listed = People({"list", "--db", db}, "/dev/null", "", c.reader);
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(LineCount(listed.out), 40u);
        const Ran exported = People({"export", "--db", db}, "/dev/null", "", c.reader);
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(LineCount(exported.out), 40u);
        const Ran added = People({"add", "--name", "Lan", "--db", db}, "/dev/null", "", c.reader);
        EXPECT_EQ(added.status, 1);
        EXPECT_NE(added.err.find("read-only"), std::string::npos) << added.err;
        EXPECT_FALSE(HasSideFiles(book));
        EXPECT_EQ(ReadBytes(book), before);
        // The owner, once allowed to write again, writes: nothing left behind locks the book.
        own(book, kOwner, kShared);
        own(folder, kOwner, fs::perms::all);
        const Ran ownerAdds = People({"add", "--name", "Lan", "--db", db}, "/dev/null", "", kOwner);
        EXPECT_EQ(ownerAdds.status, 0) << ownerAdds.err;
        fs::permissions(folder, fs::perms::all);
        fs::remove_all(folder);
    }
}

// The report of a change goes out before the change is final: one that cannot be written
// leaves the book as it was, so running the command again adds nobody twice.
TEST_F(PeopleProcessTest, AReportThatCannotBeWrittenChangesNothing) {
    const std::string db = (dir_ / "book.sqlite").string();
    ASSERT_EQ(People({"add", "--name", "Lan", "--db", db}).status, 0);
    const std::string before = People({"export", "--db", db}).out;
    const fs::path line = File("one.jsonl", "{\"name\":\"Mai\"}\n");
    const std::vector<std::vector<std::string>> kChanges = {
        {"add", "--name", "Duc"}, {"add", "--name", "Duc", "--format", "json"}, {"edit", "1", "--notes", "n"},
        {"remove", "1"}, {"import", line.string()}};
    for (std::vector<std::string> args : kChanges) {
        SCOPED_TRACE(args.front());
        args.insert(args.end(), {"--db", db});
        const Ran r = People(args, "/dev/null", "/dev/full");
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("the report could not be written; nothing was changed"), std::string::npos) << r.err;
        EXPECT_EQ(People({"export", "--db", db}).out, before);
    }
}

// Input that cannot be read is an error with its reason, and a line that never ends is
// refused once it passes the limit, not waited for.
TEST_F(PeopleProcessTest, ImportOfUnreadableOrEndlessInputEndsWithItsReason) {
    const std::string db = (dir_ / "book.sqlite").string();
    const std::string folder = dir_.string();
    struct InputCase { std::vector<std::string> args; std::string in; std::string err; };
    const InputCase kCases[] = {
        {{"import", folder}, "/dev/null", folder + ": Is a directory\n"},
        {{"import"}, folder, "stdin: Is a directory; nothing was imported\n"},
        {{"import", "/proc/self/mem"}, "/dev/null", "/proc/self/mem: Input/output error; nothing was imported\n"},
        {{"import", "/dev/zero"}, "/dev/null", "line 1: line longer than 1048576 bytes; the import stops here\n"},
        {{"import"}, "/dev/zero", "line 1: line longer than 1048576 bytes; the import stops here\n"},
        {{"import", (dir_ / "missing.jsonl").string()}, "/dev/null", "missing.jsonl: No such file or directory\n"},
    };
    for (const InputCase& c : kCases) {
        std::vector<std::string> args = c.args;
        SCOPED_TRACE(args.back() + " < " + c.in);
        args.insert(args.end(), {"--db", db});
        const Ran r = People(args, c.in, "", 0, 10);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(db));
    }
}

// A person whose line comes close to the limit goes out and back in whole; past it, the
// book refuses the person when they are added.
TEST_F(PeopleProcessTest, APersonAtTheLineLimitExportsAndImportsBack) {
    const std::string db = (dir_ / "book.sqlite").string();
    // Each control character is written as six bytes ("\u0001"), each quote as two.
    const Ran tooLong = People({"add", "--name", std::string(131000, '"'), "--notes", std::string(131000, '\x01'),
                                "--tag", std::string(131000, '"'), "--db", db});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.err.find("bytes, past the 1048576 an import reads"), std::string::npos) << tooLong.err;
    const Ran added = People({"add", "--name", "Lan" + std::string(100000, '"'), "--notes",
                               std::string(130000, '\x01'), "--db", db});
    ASSERT_EQ(added.status, 0) << added.err;
    const fs::path backup = dir_ / "backup.jsonl";
    ASSERT_EQ(People({"export", "--output", backup.string(), "--db", db}).status, 0);
    EXPECT_GT(fs::file_size(backup), 980000u);
    const std::string other = (dir_ / "other.sqlite").string();
    const Ran imported = People({"import", backup.string(), "--db", other});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(People({"export", "--db", other}).out, ReadBytes(backup));
}

// An import killed at any moment, even after its report went out, leaves the book whole,
// with all of its lines or none.
TEST_F(PeopleProcessTest, AKilledImportLeavesAllOrNone) {
    const fs::path book = MakeBook(dir_ / "book.sqlite");
    std::string lines;
    for (int i = 0; i < 6000; ++i) lines += "{\"name\":\"Khách " + std::to_string(i) + "\",\"tags\":[\"k\"]}\n";
    const fs::path input = File("many.jsonl", lines);
    int whole = 0;
    for (int point = 0; point < 20; ++point) {
        SCOPED_TRACE(point);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO), ::dup2(null, STDOUT_FILENO), ::dup2(null, STDERR_FILENO);
            ::execl(ORVAN_CLI_PROGRAM, ORVAN_CLI_PROGRAM, "people", "import", input.c_str(), "--db", book.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(point * 15000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_EQ(Pragma(book, "PRAGMA integrity_check", false), "ok");
        const Ran listed = People({"list", "--tag", "k", "--db", book.string()});
        ASSERT_EQ(listed.status, 0) << listed.err;
        const std::size_t added = LineCount(listed.out);
        EXPECT_TRUE(added % 6000 == 0) << added << " of 6000 lines were kept";
        whole += WIFEXITED(status) ? 1 : 0;
    }
    EXPECT_LT(whole, 20) << "every import ended before its kill";
}

// A book from before the limit may hold a longer person: export names them and fails
// rather than write a backup that would not import.
TEST_F(PeopleProcessTest, ExportRefusesALineImportCouldNotRead) {
    const fs::path book = MakeBook(dir_ / "book.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(book.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE person SET notes = '" + std::string(180000, '\x01') + "' WHERE id = 7";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const fs::path backup = dir_ / "backup.jsonl";
    WriteBytes(backup, "the last backup\n");
    const Ran r = People({"export", "--output", backup.string(), "--db", book.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("person 7: their line is longer than the 1048576 bytes import reads"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(backup), "the last backup\n");
}

TEST_F(PeopleProcessTest, ShowEscapesControlsInTextAndKeepsThemInJson) {
    const std::string db = (dir_ / "book.sqlite").string();
    ASSERT_EQ(People({"add", "--name", "Lan", "--notes", "a\x1b[2Jb\x07\rc\td\ne\xc2\x9b", "--db", db}).status, 0);
    const Ran text = People({"show", "1", "--db", db});
    EXPECT_NE(text.out.find("notes: a\\x1b[2Jb\\x07\\x0dc\td\ne\\u009b\n"), std::string::npos) << text.out;
    const Ran json = People({"show", "1", "--format", "json", "--db", db});
    EXPECT_NE(json.out.find(R"("notes":"a\u001b[2Jb\u0007\rc\td\ne)" "\xc2\x9b\""), std::string::npos) << json.out;
    const Ran empty = People({"list", "--db", ""});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("--db needs a file name"), std::string::npos) << empty.err;
}

}  // namespace
}  // namespace orvan::cli
