#pragma once
// The system SQLite, loaded the first time a people book is opened: a command that never
// opens the book neither maps the library nor resolves its symbols at start. Every
// function the store calls is looked up once and checked, so a library that lacks one is
// refused whole instead of failing at the call.

#include <sqlite3.h>  // types and constants; the functions are reached through Sqlite()

#include <string>

namespace orvan::store {

// The SQLite library of this system (the soname of SQLite 3).
inline constexpr const char* kSqliteLibrary = "libsqlite3.so.0";

// Each SQLite function the store calls; sqlite3_<name> is Sqlite().<name>.
#define ORVAN_SQLITE_FUNCTIONS(X)                                                                                  \
    X(bind_double) X(bind_int64) X(bind_null) X(bind_text) X(busy_timeout) X(changes) X(clear_bindings)           \
    X(close_v2) X(column_bytes) X(column_double) X(column_int64) X(column_text) X(column_type)                     \
    X(create_function_v2) X(db_readonly) X(errcode) X(errmsg) X(errstr) X(exec) X(extended_result_codes)           \
    X(finalize) X(get_autocommit) X(last_insert_rowid) X(libversion_number) X(open_v2) X(prepare_v3) X(reset)     \
    X(result_text) X(step) X(system_errno) X(value_bytes) X(value_text)

struct SqliteFunctions {
#define ORVAN_SQLITE_POINTER(name) decltype(&::sqlite3_##name) name = nullptr;
    ORVAN_SQLITE_FUNCTIONS(ORVAN_SQLITE_POINTER)
#undef ORVAN_SQLITE_POINTER
};

// Loads the library once per process (any thread); true when every function was found.
// Otherwise false, and `error` says why ("libsqlite3.so.0: cannot open shared object
// file: ..."); the answer stays the same for the rest of the process.
bool LoadSqlite(std::string& error);

// The functions, once LoadSqlite has returned true.
const SqliteFunctions& Sqlite();

}  // namespace orvan::store
