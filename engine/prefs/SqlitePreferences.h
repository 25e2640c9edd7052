#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/prefs/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preferences file cannot be opened or is not a sound preferences store; the message names
// the file.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Preferences in one SQLite file inside the data folder. Every write is a single statement in
// its own transaction, committed to the write-ahead log before the call returns, so a killed
// game leaves either the old or the new value of a key, never a torn one. Once the log holds a
// few pages it is folded back into the file after the commit, and the next commit starts it
// over in the room it has; on a disk short of room it is folded after every commit. So on a
// nearly full disk the store needs its own size and one save, not a log grown over minutes.
class SqlitePreferences : public Preferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // The mark in the file's header (SQLite's application_id) that says the file is ours.
    static constexpr int kApplicationId = 0x54617276;
    // The log is folded in once a commit leaves it this many pages long: a few saves share one
    // synced checkpoint, and the log never grows past these pages and one save.
    static constexpr int kFoldAfterPages = 16;
    // With less free room than this on the disk, or once a write has failed for room, the log
    // is folded after every commit, so it never asks for more room than one save.
    static constexpr long long kShortOfRoomBytes = 1024 * 1024;

    struct Options {
        // Opens an existing store without ever writing to it (tools that only inspect records).
        bool readOnly = false;
        // How long a write waits for another process holding the file before it fails.
        int busyTimeoutMs = 500;
        // FULL syncs the log on every commit, so a commit survives even a power cut; NORMAL
        // syncs only at checkpoints, which still survives a killed process but may lose the
        // last commits on a power cut.
        bool syncEveryCommit = true;
        // The file inside the folder and the mark it carries: a second store of the same kind
        // beside the first (its own name and mark) can never be taken for it.
        const char* fileName = kFileName;
        int applicationId = kApplicationId;
    };

    // Opens or creates `folder`/prefs.sqlite3 (or the options' file), making the folder if missing.
    // Throws PreferencesError naming the file when it cannot be opened, is not a sound store or is
    // another program's database (which is then left as it was).
    explicit SqlitePreferences(const std::filesystem::path& folder);
    SqlitePreferences(const std::filesystem::path& folder, const Options& options);
    ~SqlitePreferences() override;

    // Moves a store file that cannot be used, with its log files, aside to "NAME.damaged-N" in
    // the same folder, so a fresh store can be made while the old bytes stay for a closer look.
    // Returns the new name; throws PreferencesError when the file cannot be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& folder,
                                          const char* fileName = kFileName);

    // What reading a write-ahead log frame by frame found, before SQLite reads it. SQLite stops
    // at the first frame that fails and quietly drops every commit after it, so a damaged log
    // must be told apart from one that merely ends: a clean end, the uncommitted tail a killed
    // game leaves (whole frames that read, or one cut short, without a commit), or the frames
    // of an older log the store started over from after a checkpoint.
    struct LogCheck {
        bool damaged = false;
        std::string why;             // what is wrong, when damaged
        std::uintmax_t readsTo = 0;  // bytes up to the end of the last commit that reads
    };
    static LogCheck CheckLog(const std::filesystem::path& log);
    // A damaged log found when the store opened: its bytes were kept at `aside` and the log was
    // cut back to its last commit that reads, which is the state the store opened at.
    struct LogDamage {
        std::filesystem::path aside;
        std::string why;
    };
    const std::optional<LogDamage>& logDamage() const { return logDamage_; }
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    // Throws PreferencesError when the store cannot be read to its end.
    Entries AllEntries() const override;
    Lookup Find(std::string_view key) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool WriteAll(const Entries& entries) override;

    std::string LastError() const override { return lastError_; }
    void BeginBatch() override;
    bool EndBatch() override;
    // Transactions committed since the store was opened, each one synced to the disk.
    long commitCount() const { return commits_; }

    const std::filesystem::path& file() const { return file_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void KeepDamagedLogAside();
    void Open(const Options& options, bool immutable);
    bool HasUnmergedLog() const;
    void Configure(const Options& options);
    void CheckIntegrity();
    void CheckOwner(const Options& options);
    long long QueryNumber(const char* sql);
    void Execute(const char* sql, const char* what);
    Statement Prepare(const char* sql, const char* what);
    [[noreturn]] void Fail(const std::string& what) const;

    // Runs a write statement whose parameters are bound; false with LastError set on failure.
    bool RunWrite(sqlite3_stmt* statement, std::string_view operation, std::string_view key);
    // Folds the log into the file; false when not all of it went in (no room to grow the file,
    // or another connection still reads an older state), and the next write then tries again.
    bool Checkpoint();
    // Before a write opens a transaction: folds in what an earlier checkpoint left behind, so
    // the write can start the log over instead of needing room to make it longer.
    void CatchUpLog();
    // After a commit that went through: folds the log in once it holds kFoldAfterPages, or at
    // once when the disk is short of room.
    void AfterCommit();
    bool ShortOfRoom() const;
    // After a write that failed with `code`, perhaps for want of room to make the log longer.
    void AfterFailedWrite(int code);
    void RecordError(std::string_view operation, std::string_view key, int code) const;

    std::filesystem::path file_;
    int applicationId_;
    Database db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    Statement selectAll_;
    mutable std::string lastError_;
    int batchDepth_ = 0;
    bool batchBegun_ = false;  // the outermost batch opened a transaction
    long commits_ = 0;
    bool readOnly_ = false;
    bool logBehind_ = false;    // the log may hold commits not yet in the file
    int logPages_ = 0;          // in the log after the last commit, as SQLite reports it
    bool writeFailed_ = false;  // for want of room, since the store was opened
    std::optional<LogDamage> logDamage_;
};

}  // namespace engine
