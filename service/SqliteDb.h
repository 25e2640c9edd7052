#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

// A failure of the database itself. Its message is for the service's log, never for a client.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement;

// One open SQLite connection. Not safe for use from two threads at once; its owner serialises.
class SqliteDb {
public:
    explicit SqliteDb(const std::string& path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void Exec(const char* sql);
    SqliteStatement Prepare(std::string_view sql);
    std::int64_t Changes() const;

    [[noreturn]] void Fail(std::string_view what) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement; binds are 1-based like SQLite's, columns 0-based.
class SqliteStatement {
public:
    SqliteStatement(const SqliteDb& db, sqlite3_stmt* statement)
        : db_(&db), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& BindNull(int index);
    // Steps once: true while a row is there to read.
    bool Step();
    // Steps to the end, for statements that return no rows.
    void Run();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    const SqliteDb* db_;
    sqlite3_stmt* statement_;
};

// BEGIN IMMEDIATE on construction, ROLLBACK unless Commit() ran: a write either lands whole or
// not at all, whatever throws in between.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteDb& db_;
    bool done_ = false;
};

}  // namespace service
