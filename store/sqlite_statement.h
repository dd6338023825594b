#pragma once
// Small owners for SQLite handles: a prepared statement with bound parameters (the only way
// a value reaches SQL here) and a write transaction that rolls back unless committed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/sqlite_library.h"

namespace orvan::store {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        code_ = Sqlite().prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &stmt_, nullptr);
    }
    ~Statement() { Sqlite().finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The first failure of preparing or binding, else SQLITE_OK.
    int Code() const { return code_; }

    Statement& Bind(int index, std::string_view text) {
        return Check(Sqlite().bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    Statement& Bind(int index, std::int64_t value) { return Check(Sqlite().bind_int64(stmt_, index, value)); }
    Statement& Bind(int index, std::optional<double> value) {
        return Check(value ? Sqlite().bind_double(stmt_, index, *value) : Sqlite().bind_null(stmt_, index));
    }
    Statement& Bind(int index, std::optional<std::int64_t> value) {
        return Check(value ? Sqlite().bind_int64(stmt_, index, *value) : Sqlite().bind_null(stmt_, index));
    }
    Statement& BindNull(int index) { return Check(Sqlite().bind_null(stmt_, index)); }

    // SQLITE_ROW, SQLITE_DONE or the failure.
    int Step() {
        if (code_ != SQLITE_OK) return code_;
        return Sqlite().step(stmt_);
    }
    // Runs a statement that returns no rows: SQLITE_OK or the failure.
    int Run() {
        const int rc = Step();
        Sqlite().reset(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }
    void Reset() {
        Sqlite().reset(stmt_);
        Sqlite().clear_bindings(stmt_);
    }

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(Sqlite().column_text(stmt_, column));
        return text ? std::string(text, static_cast<std::size_t>(Sqlite().column_bytes(stmt_, column))) : std::string();
    }
    std::int64_t Int(int column) const { return Sqlite().column_int64(stmt_, column); }
    bool IsNull(int column) const { return Sqlite().column_type(stmt_, column) == SQLITE_NULL; }
    std::optional<double> Real(int column) const {
        if (IsNull(column)) return std::nullopt;
        return Sqlite().column_double(stmt_, column);
    }
    std::optional<std::int64_t> OptionalInt(int column) const {
        if (IsNull(column)) return std::nullopt;
        return Int(column);
    }

private:
    Statement& Check(int rc) {
        if (code_ == SQLITE_OK && rc != SQLITE_OK) code_ = rc;
        return *this;
    }

    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy timeout), so a
// transaction never fails half way for want of it.
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db) : db_(db) {
        code_ = Sqlite().exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteTransaction() {
        if (code_ == SQLITE_OK && !done_ && !Sqlite().get_autocommit(db_))
            Sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    int Code() const { return code_; }
    // A failed COMMIT may leave the transaction open: the destructor rolls it back, after the
    // caller has read the error.
    int Commit() {
        const int rc = Sqlite().exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        done_ = rc == SQLITE_OK;
        return rc;
    }

private:
    sqlite3* db_;
    int code_;
    bool done_ = false;
};

}  // namespace orvan::store
