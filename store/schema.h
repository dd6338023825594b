#pragma once
// The book's schema, built by its migrations in order: a new book runs them all, an older
// one the rest, so there is one way to arrive at the current schema.

#include <span>
#include <string_view>

struct sqlite3;

namespace orvan::store {

// Set in the file header, so a people book is told apart from other SQLite files.
inline constexpr int kApplicationId = 0x4F52564E;  // "ORVN"

struct Migration {
    int version;           // user_version after this step
    std::string_view sql;  // constant SQL, run inside the upgrade's transaction
};

std::span<const Migration> Migrations();
int SchemaVersion();  // the version of the last migration

// Brings the book from `fromVersion` to SchemaVersion(); the caller holds the write
// transaction. SQLITE_OK or the failure.
int Migrate(sqlite3* db, int fromVersion);

}  // namespace orvan::store
