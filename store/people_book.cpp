// The people book on SQLite: opening and checking the file, the error texts, and each
// operation as one statement set inside one transaction.

#include "store/people_book.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "chart/text_fold.h"
#include "store/person_lines.h"
#include "store/schema.h"
#include "store/sqlite_library.h"
#include "store/sqlite_statement.h"

namespace orvan::store {

namespace {

// The columns of the text fields, in the order of kTextFields.
constexpr std::array<std::string_view, std::size(kTextFields)> kTextColumns{
    "name",       "sex",        "lunar_day",  "lunar_month", "year_stem", "year_branch",
    "hour",       "birth_date", "birth_time", "place",       "zone",      "utc_offset",
    "hour_basis", "late_ti",    "calendar",   "leap",        "death_date", "death_time",
    "death_place", "death_lunar_day", "death_lunar_month", "notes"};
constexpr std::array<std::string_view, std::size(kNumberFields)> kNumberColumns{"longitude", "latitude"};

// "id, name, ..., notes, longitude, latitude, created, changed, last_opened": what ReadPerson reads.
std::string PersonColumns() {
    std::string columns = "id";
    for (const std::string_view c : kTextColumns) columns.append(", ").append(c);
    for (const std::string_view c : kNumberColumns) columns.append(", ").append(c);
    return columns + ", death_leap, created, changed, last_opened";
}

void ReadPerson(const Statement& row, Person& person) {
    int column = 0;
    person.id = row.Int(column++);
    for (const TextField& f : kTextFields) person.*f.field = row.Text(column++);
    for (const NumberField& f : kNumberFields) person.*f.field = row.Real(column++);
    person.deathLeapMonth = row.Int(column++) != 0;
    person.created = row.Int(column++);
    person.changed = row.Int(column++);
    person.lastOpened = row.OptionalInt(column++);
    person.tags.clear();
}

// INSERT of every column with the id bound first (NULL: a new id) and recent last.
std::string InsertSql() {
    const std::string columns = PersonColumns();
    std::string values = "?";
    for (std::size_t i = 1, n = std::size(kTextColumns) + std::size(kNumberColumns) + 5; i < n; ++i) values += ", ?";
    return "INSERT INTO person(" + columns + ", name_folded, recent) VALUES(" + values + ", ?, ?)";
}

// UPDATE of the fields a save changes: ?1 is the id, then the fields, changed and recent.
std::string UpdateSql() {
    std::string sql = "UPDATE person SET ";
    int index = 2;
    auto set = [&](std::string_view column) {
        if (index > 2) sql += ", ";
        sql.append(column).append(" = ?").append(std::to_string(index++));
    };
    for (const std::string_view c : kTextColumns) set(c);
    for (const std::string_view c : kNumberColumns) set(c);
    set("death_leap");
    set("name_folded");
    set("changed");
    set("recent");
    return sql + " WHERE id = ?1";
}

// Binds the fields from `index` on; returns the next free index.
int BindFields(Statement& stmt, int index, const Person& person) {
    for (const TextField& f : kTextFields) stmt.Bind(index++, person.*f.field);
    for (const NumberField& f : kNumberFields) stmt.Bind(index++, person.*f.field);
    stmt.Bind(index++, std::int64_t{person.deathLeapMonth ? 1 : 0});
    return index;
}

std::string Fold(std::string_view text) { return FoldText(text, FoldSpaces::Keep); }

// A tag as matched whole: each character folded, as in Fold, where the fold keeps it; a
// character the fold drops (a sign, a letter of another script) stays as it is, so "c++"
// and "c", or "家族" and "%", are different tags. Combining marks go, as in Fold.
std::string TagKey(std::string_view tag) {
    std::string key;
    for (std::size_t i = 0; i < tag.size();) {
        const auto lead = static_cast<unsigned char>(tag[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view one = tag.substr(i, length);
        i += length;
        // U+0300..U+036F: CC 80 .. CD AF
        const auto second = one.size() == 2 ? static_cast<unsigned char>(one[1]) : 0u;
        if (lead == 0xCC || (lead == 0xCD && second <= 0xAF)) continue;
        if (const std::string folded = Fold(one); !folded.empty()) {
            key += folded;
        } else if (Fold("a" + std::string(one) + "b") == "a b") {
            if (!key.empty() && key.back() != ' ') key += ' ';
        } else {
            key += one;
        }
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

void TagKeyFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = reinterpret_cast<const char*>(Sqlite().value_text(values[0]));
    const std::string key = TagKey(text ? std::string_view(text, static_cast<std::size_t>(Sqlite().value_bytes(values[0]))) : "");
    Sqlite().result_text(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Prepared once per operation and reused for every person it writes.
struct Writer {
    explicit Writer(sqlite3* handle)
        : db(handle),
          insert(handle, InsertSql()),
          update(handle, UpdateSql()),
          clearTags(handle, "DELETE FROM tag WHERE person_id = ?1"),
          addTag(handle, "INSERT INTO tag(person_id, position, tag, tag_folded) VALUES(?1, ?2, ?3, ?4)"),
          exists(handle, "SELECT created FROM person WHERE id = ?1"),
          top(handle, "SELECT coalesce(max(recent), 0) FROM person") {}

    int Code() const {
        for (const Statement* s : {&insert, &update, &clearTags, &addTag, &exists, &top})
            if (s->Code() != SQLITE_OK) return s->Code();
        return SQLITE_OK;
    }

    // The next place at the top of the recent order; the write lock keeps it ours.
    std::int64_t NextRecent() {
        if (recent == 0) {
            top.Reset();
            recent = top.Step() == SQLITE_ROW ? top.Int(0) : 0;
        }
        return ++recent;
    }

    // SQLITE_ROW with the created time when the id is in the book, SQLITE_DONE when not.
    int Find(PersonId id, Millis& created) {
        exists.Reset();
        const int rc = exists.Bind(1, id).Step();
        if (rc == SQLITE_ROW) created = exists.Int(0);
        exists.Reset();
        return rc;
    }

    // id 0 in `person`: a new id. Times as given.
    int Insert(Person& person) {
        insert.Reset();
        if (person.id == 0) insert.BindNull(1); else insert.Bind(1, person.id);
        const int index = BindFields(insert, 2, person);
        insert.Bind(index, person.created).Bind(index + 1, person.changed).Bind(index + 2, person.lastOpened);
        insert.Bind(index + 3, Fold(person.name)).Bind(index + 4, NextRecent());
        if (const int rc = insert.Run(); rc != SQLITE_OK) return rc;
        person.id = Sqlite().last_insert_rowid(db);
        return WriteTags(person);
    }

    int Update(const Person& person, Millis now) {
        update.Reset();
        const int index = BindFields(update.Bind(1, person.id), 2, person);
        update.Bind(index, Fold(person.name)).Bind(index + 1, now).Bind(index + 2, NextRecent());
        if (const int rc = update.Run(); rc != SQLITE_OK) return rc;
        if (const int rc = clearTags.Bind(1, person.id).Run(); rc != SQLITE_OK) return rc;
        return WriteTags(person);
    }

    int WriteTags(const Person& person) {
        for (std::size_t i = 0; i < person.tags.size(); ++i) {
            addTag.Reset();
            addTag.Bind(1, person.id).Bind(2, static_cast<std::int64_t>(i)).Bind(3, person.tags[i]).Bind(4, Fold(person.tags[i]));
            if (const int rc = addTag.Run(); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    sqlite3* db;
    Statement insert, update, clearTags, addTag, exists, top;
    std::int64_t recent = 0;
};


// What a failed SQLite call means for the person using the book.
struct ErrorRow { int primary; BookError error; std::string_view text; };
// clang-format off
constexpr std::array<ErrorRow, 9> kErrors{{
    {SQLITE_BUSY,     BookError::Busy,     "the book is busy: another program is changing it"},
    {SQLITE_LOCKED,   BookError::Busy,     "the book is busy: another program is changing it"},
    {SQLITE_READONLY, BookError::ReadOnly, "the book is read-only"},
    {SQLITE_PERM,     BookError::ReadOnly, "the book cannot be written"},
    {SQLITE_CANTOPEN, BookError::ReadOnly, "the book cannot be opened for writing"},
    {SQLITE_FULL,     BookError::Full,     "the disk is full"},
    {SQLITE_NOTADB,   BookError::NotABook, "not a people book (the file is not a database); it is left as it is"},
    {SQLITE_CORRUPT,  BookError::Damaged,  "the book is damaged; it is left as it is"},
    {SQLITE_CONSTRAINT, BookError::Invalid, "the change does not fit the book"},
}};
// clang-format on

BookStatus Ok() { return {}; }

// What the book takes: a checked person whose line export can write and import read back.
std::string LineRefusal(const Person& person) {
    std::string reason = CheckPerson(person);
    if (reason.empty()) reason = CheckPersonLine(person);
    return reason;
}

// A new or changed person: checked as a chart reads it, and written as CheckedPerson spells it.
Outcome<Person> Storable(const Person& person) {
    Outcome<Person> checked = CheckedPerson(person);
    if (!checked) return checked;
    if (std::string reason = CheckPersonLine(*checked); !reason.empty()) return orvan::Refusal{{}, {}, {}, std::move(reason)};
    return checked;
}

bool MayWritePath(const std::filesystem::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A writer needs the file, its folder (WAL mode keeps the -wal and -shm files beside it) and
// any -wal or -shm there already. A reader that could not write them opens read-only, so
// that it leaves nothing behind that would lock out the book's owner.
bool MayWrite(const std::filesystem::path& file) {
    if (!MayWritePath(file) || !MayWritePath(file.parent_path())) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = file.string() + suffix;
        std::error_code ec;
        if (std::filesystem::exists(side, ec) && !MayWritePath(side)) return false;
    }
    return true;
}

// "file:" URI of an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : path.string()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 15];
        }
    }
    return uri;
}

}  // namespace

std::filesystem::path DefaultBookPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data != nullptr && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') return {};
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "orvan" / "people.sqlite";
}

PeopleBook::PeopleBook(std::filesystem::path file, BookOptions options)
    : file_(std::move(file)), options_(std::move(options)) {}

PeopleBook::~PeopleBook() {
    if (db_ != nullptr) Sqlite().close_v2(db_);
}

Millis PeopleBook::Now() const {
    if (options_.clock) return options_.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

BookStatus PeopleBook::Fail(int code, std::string_view doing) const {
    BookStatus status{BookError::Io, file_.string() + ": "};
    std::string_view text = "the book could not be read or written";
    const int primary = code & 0xff;
    const int sysErrno = db_ != nullptr ? Sqlite().system_errno(db_) : 0;
    for (const ErrorRow& row : kErrors)
        if (row.primary == primary) status.error = row.error, text = row.text;
    // A short write for want of room, or past the file-size limit, surfaces as an I/O error.
    if (primary == SQLITE_IOERR && (sysErrno == ENOSPC || sysErrno == EDQUOT || sysErrno == EFBIG))
        status.error = BookError::Full, text = "the disk is full";
    status.message.append(text);
    if (!doing.empty()) status.message.append("; ").append(doing);
    const char* detail = db_ != nullptr && Sqlite().errcode(db_) == code ? Sqlite().errmsg(db_) : Sqlite().errstr(code);
    status.message.append(" (").append(detail).append(")");
    return status;
}

BookStatus PeopleBook::Open(const std::filesystem::path& file, std::unique_ptr<PeopleBook>& book,
                            BookOptions options) {
    book.reset();
    std::error_code ec;
    // SQLite reads a name starting "file:" as a URI when URIs are on; an absolute path never does.
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (ec) return {BookError::Io, file.string() + ": " + ec.message()};
    std::unique_ptr<PeopleBook> opened(new PeopleBook(path, std::move(options)));
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (std::filesystem::exists(st)) {
        // A FIFO or a device would block the open or be written to: only plain files are books.
        if (!std::filesystem::is_regular_file(st))
            return {BookError::NotABook, path.string() + ": not a people book (not a regular file); it is left as it is"};
        if (BookStatus status = opened->Connect(false); !status.ok()) return status;
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        return {BookError::Io, path.string() + ": " + ec.message()};
    }
    book = std::move(opened);
    return Ok();
}

// Opens the file, refuses anything that is not a sound book of a known version, and brings
// an older book up to date. With `create` a missing file becomes a new, empty book.
BookStatus PeopleBook::Connect(bool create) {
    if (std::string why; !LoadSqlite(why))
        return {BookError::Io, file_.string() + ": the book cannot be opened without the SQLite library" +
                                   (create ? "; nothing was changed (" : " (") + why + ")"};
    readOnly_ = !create && !MayWrite(file_);
    int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    std::string name = file_.string();
    // Without a -wal file no writer is at work and the whole book is in the file: read it
    // as immutable, which makes no -shm and takes no lock (a read-only folder has no room
    // for them). With one, SQLite reads the writer's -wal and -shm as they are.
    std::error_code ec;
    if (readOnly_ && !std::filesystem::exists(file_.string() + "-wal", ec)) {
        name = FileUri(file_) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    if (const int rc = Sqlite().open_v2(name.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
        BookStatus status = Fail(rc, create ? "nothing was changed" : "");
        Sqlite().close_v2(db_);
        db_ = nullptr;
        return status;
    }
    Sqlite().extended_result_codes(db_, 1);
    Sqlite().busy_timeout(db_, options_.busyTimeoutMs);
    Sqlite().create_function_v2(db_, "tag_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               TagKeyFunction, nullptr, nullptr, nullptr);
    auto fail = [this](int rc, std::string_view doing) {
        BookStatus status = Fail(rc, doing);
        Sqlite().close_v2(db_);
        db_ = nullptr;
        return status;
    };

    // Reading the header is the first read: a file that is no database fails here, unchanged.
    std::int64_t applicationId = 0, version = 0, objects = 0;
    {
        Statement header(db_, "SELECT (SELECT application_id FROM pragma_application_id), "
                              "(SELECT user_version FROM pragma_user_version), "
                              "(SELECT count(*) FROM sqlite_schema)");
        if (const int rc = header.Step(); rc != SQLITE_ROW) return fail(rc, "");
        applicationId = header.Int(0), version = header.Int(1), objects = header.Int(2);
    }
    const bool empty = applicationId == 0 && version == 0 && objects == 0;
    if (!empty && applicationId != kApplicationId) {
        Sqlite().close_v2(db_);
        db_ = nullptr;
        return {BookError::NotABook, file_.string() + ": not a people book (a database of something else); it is left as it is"};
    }
    if (version > SchemaVersion()) {
        Sqlite().close_v2(db_);
        db_ = nullptr;
        return {BookError::TooNew, file_.string() + ": the book was written by a newer version of Orvan (schema " +
                                       std::to_string(version) + ", this one knows " + std::to_string(SchemaVersion()) +
                                       "); it is left as it is"};
    }
    if (!empty) {
        Statement check(db_, "PRAGMA quick_check(1)");
        const int rc = check.Step();
        const bool corrupt = (rc & 0xff) == SQLITE_CORRUPT;
        if (rc != SQLITE_ROW && !(corrupt && options_.readDamaged)) return fail(rc, "");
        const std::string problem = rc == SQLITE_ROW ? check.Text(0) : Sqlite().errstr(rc);
        if (problem != "ok" && options_.readDamaged) {
            damage_ = problem;
        } else if (problem != "ok") {
            Sqlite().close_v2(db_);
            db_ = nullptr;
            return {BookError::Damaged, file_.string() + ": the book is damaged; it is left as it is (" + problem + ")"};
        }
    }
    // A search reads the whole name index; 32 MiB of cache keeps 100,000 people in memory.
    if (const int rc = Sqlite().exec(db_, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return fail(rc, "");
    if (version == SchemaVersion()) return Ok();

    // A new or older book: WAL mode, then the migrations, each in the one transaction.
    const std::string_view upgrading = empty ? "nothing was changed" : "the book needs an upgrade; nothing was changed";
    if (Sqlite().db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, upgrading);
    if (!empty) {
        if (BookStatus status = CheckBeforeWrite(); !status.ok()) {
            Sqlite().close_v2(db_);
            db_ = nullptr;
            return status;
        }
    }
    if (const int rc = Sqlite().exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc, upgrading);
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return fail(transaction.Code(), upgrading);
    // Another program may have upgraded the book while this one waited for the lock.
    Statement current(db_, "PRAGMA user_version");
    if (const int rc = current.Step(); rc != SQLITE_ROW) return fail(rc, upgrading);
    const int from = static_cast<int>(current.Int(0));
    current.Reset();
    if (from < SchemaVersion()) {
        if (const int rc = Migrate(db_, from); rc != SQLITE_OK) return fail(rc, upgrading);
    }
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return fail(rc, upgrading);
    return Ok();
}

// The first line integrity_check reports, or empty when the book passes it (or could not be
// read, which the write that follows reports).
std::string PeopleBook::IntegrityProblem() {
    Statement check(db_, "PRAGMA integrity_check(1)");
    if (check.Step() != SQLITE_ROW) return {};
    std::string problem = check.Text(0);
    return problem == "ok" ? std::string() : problem;
}

// quick_check at open reads every page but not whether the indexes agree with their table;
// a write through a damaged index spreads the damage. So the first write of each process
// checks the whole book, once.
BookStatus PeopleBook::CheckBeforeWrite() {
    if (readOnly_)
        return {BookError::ReadOnly, file_.string() + ": the book is read-only (this user cannot write the file, its "
                                                      "folder or its -wal and -shm files); nothing was changed"};
    if (!damage_.empty())
        return {BookError::Damaged, file_.string() + ": the book is damaged; it is left as it is (" + damage_ + ")"};
    if (checked_) return Ok();
    if (const std::string problem = IntegrityProblem(); !problem.empty())
        return {BookError::Damaged, file_.string() + ": the book is damaged; it is left as it is (" + problem + ")"};
    checked_ = true;
    return Ok();
}

// The first change of a book that does not exist yet creates its folder and the file; every
// change passes CheckBeforeWrite.
BookStatus PeopleBook::EnsureWritable() {
    if (db_ != nullptr) return CheckBeforeWrite();
    std::error_code ec;
    const std::filesystem::path folder = file_.parent_path();
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Birth data is personal: a folder made here is the user's alone.
        if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        if (ec) return {BookError::ReadOnly, folder.string() + ": the book's folder cannot be made; nothing was changed (" + ec.message() + ")"};
    }
    if (BookStatus status = Connect(true); !status.ok()) return status;
    return CheckBeforeWrite();
}

bool PeopleBook::ChangedElsewhere() {
    if (db_ == nullptr) {
        std::error_code ec;
        return std::filesystem::exists(file_, ec) && Connect(false).ok();
    }
    Statement version(db_, "PRAGMA data_version");
    if (version.Step() != SQLITE_ROW) return false;
    const std::int64_t now = version.Int(0);
    const bool changed = dataVersion_ != -1 && now != dataVersion_;
    dataVersion_ = now;
    return changed;
}

namespace {

// Reads each listed person's tags with one statement prepared for the whole list.
class TagReader {
public:
    explicit TagReader(sqlite3* db) : stmt_(db, "SELECT tag FROM tag WHERE person_id = ?1 ORDER BY position") {}
    int Read(Person& person) {
        stmt_.Reset();
        stmt_.Bind(1, person.id);
        int rc;
        while ((rc = stmt_.Step()) == SQLITE_ROW) person.tags.push_back(stmt_.Text(0));
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    Statement stmt_;
};

// A read transaction, so a list and its tags come from one state of the book.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) { Sqlite().exec(db_, "BEGIN", nullptr, nullptr, nullptr); }
    ~ReadTransaction() { Sqlite().exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
};

constexpr std::string_view kNothingChanged = "nothing was changed";
constexpr std::string_view kWithdrawn = "the change was withdrawn before it was final; nothing was changed";
constexpr std::int64_t kRareTag = 2000;  // holders fetched and sorted in about a millisecond

}  // namespace

BookStatus PeopleBook::List(const PeopleQuery& query, std::vector<Person>& people) {
    people.clear();
    if (db_ == nullptr) return Ok();
    // The statement's shape depends only on which filters are given; their values are bound.
    // A term that folds to nothing ("%", "家族") is looked for as given, never dropped.
    const bool anyText = query.text.find_first_not_of(" \t") != std::string::npos;
    const std::string folded = Fold(query.text);
    const bool rawText = anyText && folded.empty();
    const std::string text = rawText ? query.text : folded;
    const bool anyTag = query.tag.find_first_not_of(" \t") != std::string::npos;
    const std::string tag = Fold(query.tag);
    std::string sql = "SELECT " + PersonColumns() + " FROM person WHERE 1";
    if (anyText) sql += rawText ? " AND instr(name, ?1) > 0" : " AND instr(name_folded, ?1) > 0";
    // A range, so the date index answers: every date starting so sorts below prefix + DEL.
    if (!query.date.empty()) sql += " AND birth_date >= ?2 AND birth_date < ?2 || char(127)";
    if (anyTag) {
        // A common tag is probed person by person in the list's order, stopping at the limit;
        // the few holders of a rare one are fetched and sorted.
        Statement holders(db_, "SELECT count(*) FROM tag WHERE tag_folded = ?1");
        const bool common = holders.Bind(1, tag).Step() == SQLITE_ROW && holders.Int(0) > kRareTag;
        // The folded column finds the candidates through its index; the key tells "c" from "c++".
        sql += common ? " AND EXISTS (SELECT 1 FROM tag WHERE person_id = person.id AND tag_folded = ?3 AND tag_key(tag) = ?5)"
                      : " AND id IN (SELECT person_id FROM tag WHERE tag_folded = ?3 AND tag_key(tag) = ?5)";
    }
    sql += query.order == PeopleOrder::Name ? " ORDER BY name_folded, name, id" : " ORDER BY recent DESC";
    sql += " LIMIT ?4";

    ReadTransaction read(db_);
    Statement stmt(db_, sql);
    if (anyText) stmt.Bind(1, text);
    if (!query.date.empty()) stmt.Bind(2, query.date);
    if (anyTag) stmt.Bind(3, tag).Bind(5, TagKey(query.tag));
    stmt.Bind(4, query.limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(query.limit));
    TagReader tags(db_);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        ReadPerson(stmt, people.emplace_back());
        if (const int tagRc = tags.Read(people.back()); tagRc != SQLITE_OK) rc = tagRc;
        if (rc != SQLITE_ROW) break;
    }
    if (rc != SQLITE_DONE) {
        people.clear();
        return Fail(rc, "");
    }
    return Ok();
}

BookStatus PeopleBook::Get(PersonId id, Person& person) {
    const BookStatus notFound{BookError::NotFound, file_.string() + ": no person with id " + std::to_string(id)};
    if (db_ == nullptr) return notFound;
    ReadTransaction read(db_);
    Statement stmt(db_, "SELECT " + PersonColumns() + " FROM person WHERE id = ?1");
    const int rc = stmt.Bind(1, id).Step();
    if (rc == SQLITE_DONE) return notFound;
    if (rc != SQLITE_ROW) return Fail(rc, "");
    ReadPerson(stmt, person);
    if (const int tagRc = TagReader(db_).Read(person); tagRc != SQLITE_OK) return Fail(tagRc, "");
    return Ok();
}

BookStatus PeopleBook::ForEach(const std::function<bool(const Person&)>& each) {
    if (db_ == nullptr) return Ok();
    ReadTransaction read(db_);
    Statement stmt(db_, "SELECT " + PersonColumns() + " FROM person ORDER BY id");
    // Both in id order, so the tags are merged in as the people go by.
    Statement tags(db_, "SELECT person_id, tag FROM tag ORDER BY person_id, position");
    int tagRc = tags.Step();
    Person person;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        ReadPerson(stmt, person);
        while (tagRc == SQLITE_ROW && tags.Int(0) < person.id) tagRc = tags.Step();
        for (; tagRc == SQLITE_ROW && tags.Int(0) == person.id; tagRc = tags.Step()) person.tags.push_back(tags.Text(1));
        if (tagRc != SQLITE_ROW && tagRc != SQLITE_DONE) return Fail(tagRc, "");
        if (!each(person)) return Ok();
    }
    return rc == SQLITE_DONE ? Ok() : Fail(rc, "");
}

BookStatus PeopleBook::Save(Person& person, const std::function<bool(const Person&)>& beforeCommit) {
    Outcome<Person> checked = Storable(person);
    if (!checked)
        return {BookError::Invalid, file_.string() + ": " + checked.refusal().reason + "; " + std::string(kNothingChanged)};
    if (BookStatus status = EnsureWritable(); !status.ok()) return status;
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return Fail(transaction.Code(), kNothingChanged);
    Writer writer(db_);
    if (writer.Code() != SQLITE_OK) return Fail(writer.Code(), kNothingChanged);
    const Millis now = Now();
    Person saved = std::move(*checked);
    saved.changed = now;
    if (saved.id == 0) {
        saved.created = now;
        saved.lastOpened.reset();
        if (const int rc = writer.Insert(saved); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    } else {
        const int found = writer.Find(saved.id, saved.created);
        if (found == SQLITE_DONE)
            return {BookError::NotFound, file_.string() + ": no person with id " + std::to_string(saved.id) +
                                             " (removed meanwhile?); " + std::string(kNothingChanged)};
        if (found != SQLITE_ROW) return Fail(found, kNothingChanged);
        if (const int rc = writer.Update(saved, now); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    }
    if (beforeCommit && !beforeCommit(saved)) return {BookError::Cancelled, file_.string() + ": " + std::string(kWithdrawn)};
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    person = std::move(saved);
    return Ok();
}

BookStatus PeopleBook::Remove(PersonId id, Person& removed, const std::function<bool(const Person&)>& beforeCommit) {
    if (BookStatus status = Get(id, removed); !status.ok()) return status;
    if (BookStatus status = CheckBeforeWrite(); !status.ok()) return status;
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return Fail(transaction.Code(), kNothingChanged);
    // The tags go with the person: ON DELETE CASCADE.
    Statement erase(db_, "DELETE FROM person WHERE id = ?1");
    if (const int rc = erase.Bind(1, id).Run(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    if (Sqlite().changes(db_) == 0)
        return {BookError::NotFound, file_.string() + ": no person with id " + std::to_string(id)};
    if (beforeCommit && !beforeCommit(removed)) return {BookError::Cancelled, file_.string() + ": " + std::string(kWithdrawn)};
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    return Ok();
}

BookStatus PeopleBook::Restore(const Person& removed) {
    if (removed.id == 0) return {BookError::Invalid, file_.string() + ": a person to restore needs their id"};
    if (const std::string reason = LineRefusal(removed); !reason.empty())
        return {BookError::Invalid, file_.string() + ": " + reason + "; " + std::string(kNothingChanged)};
    if (BookStatus status = EnsureWritable(); !status.ok()) return status;
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return Fail(transaction.Code(), kNothingChanged);
    Writer writer(db_);
    if (writer.Code() != SQLITE_OK) return Fail(writer.Code(), kNothingChanged);
    Millis created = 0;
    const int found = writer.Find(removed.id, created);
    if (found == SQLITE_ROW)
        return {BookError::Invalid, file_.string() + ": id " + std::to_string(removed.id) + " is taken; " +
                                        std::string(kNothingChanged)};
    if (found != SQLITE_DONE) return Fail(found, kNothingChanged);
    // Back at the top of the recent order, where the person being undone was looked at.
    Person restored = removed;
    if (const int rc = writer.Insert(restored); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    return Ok();
}

BookStatus PeopleBook::MarkOpened(PersonId id) {
    const BookStatus notFound{BookError::NotFound, file_.string() + ": no person with id " + std::to_string(id)};
    if (db_ == nullptr) return notFound;
    if (BookStatus status = CheckBeforeWrite(); !status.ok()) return status;
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return Fail(transaction.Code(), kNothingChanged);
    Statement mark(db_, "UPDATE person SET last_opened = ?2, "
                        "recent = (SELECT coalesce(max(recent), 0) + 1 FROM person) WHERE id = ?1");
    if (const int rc = mark.Bind(1, id).Bind(2, Now()).Run(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    if (Sqlite().changes(db_) == 0) return notFound;
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    return Ok();
}

BookStatus PeopleBook::LastOpened(std::optional<Person>& person) {
    person.reset();
    if (db_ == nullptr) return Ok();
    PersonId id = 0;
    {
        Statement stmt(db_, "SELECT id FROM person WHERE last_opened IS NOT NULL ORDER BY last_opened DESC, id DESC LIMIT 1");
        const int rc = stmt.Step();
        if (rc == SQLITE_DONE) return Ok();
        if (rc != SQLITE_ROW) return Fail(rc, "");
        id = stmt.Int(0);
    }
    Person found;
    BookStatus status = Get(id, found);
    if (status.error == BookError::NotFound) return Ok();  // removed between the two reads
    if (status.ok()) person = std::move(found);
    return status;
}

BookStatus PeopleBook::Import(std::span<const Person> people, ImportCounts& counts,
                              const std::function<bool(const ImportCounts&)>& beforeCommit) {
    counts = {};
    std::vector<Person> checked;
    checked.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) {
        Outcome<Person> person = Storable(people[i]);
        if (!person)
            return {BookError::Invalid, file_.string() + ": person " + std::to_string(i + 1) + ": " +
                                            person.refusal().reason + "; " + std::string(kNothingChanged)};
        checked.push_back(std::move(*person));
    }
    if (BookStatus status = EnsureWritable(); !status.ok()) return status;
    WriteTransaction transaction(db_);
    if (transaction.Code() != SQLITE_OK) return Fail(transaction.Code(), kNothingChanged);
    Writer writer(db_);
    if (writer.Code() != SQLITE_OK) return Fail(writer.Code(), kNothingChanged);
    // New ids go above every id the book has used (AUTOINCREMENT never gives one twice) and
    // every id the lines give, so a line without an id never takes a later line's id.
    PersonId lastId = 0;
    {
        Statement top(db_, "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'person'), 0), "
                           "coalesce((SELECT max(id) FROM person), 0))");
        const int rc = top.Step();
        if (rc != SQLITE_ROW) return Fail(rc, kNothingChanged);
        lastId = top.Int(0);
    }
    for (const Person& given : people) lastId = std::max(lastId, given.id);
    const Millis now = Now();
    ImportCounts done;
    for (std::size_t i = 0; i < checked.size(); ++i) {
        Person& person = checked[i];
        person.changed = now;
        person.lastOpened.reset();
        int rc = SQLITE_DONE;
        if (person.id != 0) {
            rc = writer.Find(person.id, person.created);
        } else if (lastId == INT64_MAX) {
            return {BookError::Invalid, file_.string() + ": person " + std::to_string(i + 1) +
                                            ": no new id is left above " + std::to_string(lastId) + "; " +
                                            std::string(kNothingChanged)};
        } else {
            person.id = ++lastId;
        }
        if (rc == SQLITE_ROW) {
            rc = writer.Update(person, now);
            ++done.updated;
        } else if (rc == SQLITE_DONE) {
            person.created = now;
            rc = writer.Insert(person);
            ++done.added;
        }
        if (rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    }
    if (beforeCommit && !beforeCommit(done)) return {BookError::Cancelled, file_.string() + ": " + std::string(kWithdrawn)};
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc, kNothingChanged);
    counts = done;
    return Ok();
}

}  // namespace orvan::store
