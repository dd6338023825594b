// Stands in for the system SQLite in the tests of a library that lacks the book's
// functions: it has the soname and the version query, and nothing else.

extern "C" int sqlite3_libversion_number() { return 3040000; }
