#pragma once
// The people book: one SQLite file of people (store/person.h) that the window and
// orvan-cli share. Every change is one transaction, so a process killed at any moment
// leaves the book as it was before or after the change; a file that is not a book, is
// damaged or comes from a newer program is refused and never written. Two programs may
// use one book at once: each sees the other's changes at its next call, and a writer that
// finds the book busy waits up to `busyTimeoutMs` and then fails with BookError::Busy.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/person.h"

struct sqlite3;

namespace orvan::store {

enum class BookError {
    None,
    NotFound,      // no person with that id
    Invalid,       // a person that CheckedPerson refuses, or an id already taken
    NotABook,      // not a database, or a database of something else
    Damaged,       // a database that fails its integrity check
    TooNew,        // written by a newer schema than this program knows
    ReadOnly,      // the file or its folder cannot be written
    Full,          // the disk is full
    Busy,          // another program held the book for longer than the busy timeout
    Cancelled,     // the caller's beforeCommit said no; nothing was changed
    Io,            // any other failure to read or write
};

// What an operation did: ok, or why not, with one line for a person to read that names
// the file ("/home/lan/.local/share/orvan/people.sqlite: the book is read-only ...").
struct BookStatus {
    BookError error = BookError::None;
    std::string message;
    bool ok() const { return error == BookError::None; }
};

enum class PeopleOrder { Recent, Name };

// A list of people. Every given filter must match.
struct PeopleQuery {
    std::string text;  // part of the name, matched without case and diacritics
    std::string date;  // start of the birth date: "1990", "1990-05" or "1990-05-17"
    std::string tag;   // one whole tag, matched without case and diacritics
    PeopleOrder order = PeopleOrder::Recent;  // Recent: last opened or saved first
    std::size_t limit = 0;                    // 0: everyone
};

struct BookOptions {
    int busyTimeoutMs = 3000;
    // Opens a book that fails its check at open too, for reading what can still be read
    // (export); every change of it is refused.
    bool readDamaged = false;
    std::function<Millis()> clock;  // the time stamps; empty: the system clock
};

struct ImportCounts {
    std::size_t added = 0;
    std::size_t updated = 0;
};

// $XDG_DATA_HOME/orvan/people.sqlite, or ~/.local/share/orvan/people.sqlite when it is
// unset or not absolute. Empty when neither it nor HOME is set.
std::filesystem::path DefaultBookPath();

class PeopleBook {
public:
    // Opens the book at `file` and checks it; nothing is written. A missing file is an empty
    // book, created with its folder by the first change. A book this user cannot write (the
    // file, its folder or its -wal and -shm files) is opened read-only and leaves none of
    // those files behind; its changes fail with ReadOnly. The first change of a process
    // checks the whole book and refuses a damaged one.
    static BookStatus Open(const std::filesystem::path& file, std::unique_ptr<PeopleBook>& book,
                           BookOptions options = {});
    ~PeopleBook();
    PeopleBook(const PeopleBook&) = delete;
    PeopleBook& operator=(const PeopleBook&) = delete;

    const std::filesystem::path& File() const { return file_; }

    BookStatus List(const PeopleQuery& query, std::vector<Person>& people);
    BookStatus Get(PersonId id, Person& person);
    // Every person in id order, for export; `each` returns false to stop.
    BookStatus ForEach(const std::function<bool(const Person&)>& each);

    // Each change takes an optional `beforeCommit`, called once the change is written but
    // before it is final, with what will be kept; false undoes it (BookError::Cancelled). A
    // report given there is out before the change is final, so a report that fails leaves
    // the book as it was.

    // Saves a new person (id 0: gets a new id) or updates one (NotFound when it was removed
    // meanwhile), as CheckedPerson writes them: a person it refuses is Invalid, also one read
    // from an older book, so an edit asks for a valid value. Sets `person` as stored.
    BookStatus Save(Person& person, const std::function<bool(const Person&)>& beforeCommit = {});
    // Removes the person and hands back everything the book held, for Restore.
    BookStatus Remove(PersonId id, Person& removed, const std::function<bool(const Person&)>& beforeCommit = {});
    // Undoes Remove: the person comes back with the same id, times, tags and texts, even
    // ones an older book held unchecked.
    BookStatus Restore(const Person& removed);
    // Notes that the person was opened now: first in the recent order, LastOpened.
    BookStatus MarkOpened(PersonId id);
    // The person opened last, if any was.
    BookStatus LastOpened(std::optional<Person>& person);
    // All or nothing: each person is checked as Save checks, then all are saved in one transaction. A person
    // with an id that is in the book replaces it; one with an id not in the book is added
    // with that id; one without gets a new id, above every id in the book and in `people`,
    // so it never takes the place of a later line.
    BookStatus Import(std::span<const Person> people, ImportCounts& counts,
                      const std::function<bool(const ImportCounts&)>& beforeCommit = {});

    // True once another program has changed the book since the last call (the window
    // refreshes its list then).
    bool ChangedElsewhere();

private:
    PeopleBook(std::filesystem::path file, BookOptions options);
    BookStatus Connect(bool create);
    BookStatus EnsureWritable();
    BookStatus CheckBeforeWrite();
    std::string IntegrityProblem();
    BookStatus Fail(int code, std::string_view doing) const;
    Millis Now() const;

    std::filesystem::path file_;
    BookOptions options_;
    sqlite3* db_ = nullptr;  // null while the file does not exist yet
    std::int64_t dataVersion_ = -1;
    bool readOnly_ = false;  // opened read-only: this user cannot write the file or its folder
    bool checked_ = false;   // the whole book passed integrity_check in this process
    std::string damage_;     // why a book opened with readDamaged failed its check
};

}  // namespace orvan::store
