#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Clears a statement's state on every path out of a call, so it is ready for the next one.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        // A statement that is not reset can keep its read transaction open. Clearing the bindings
        // drops pointers into the caller's text, which may be gone after the call.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

// SQLITE_STATIC makes SQLite use the caller's bytes without copying, so the key must stay alive
// until the statement is reset. The length is passed, so the view needs no terminating null.
int BindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::uint32_t Be32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The log's running checksum over `size` bytes (a multiple of 8) at `at`, in the word order the
// log's magic names, continuing from `sum`.
void AddToChecksum(const std::string& bytes, std::size_t at, std::size_t size, bool bigEndian,
                   std::uint32_t sum[2]) {
    for (std::size_t i = at; i < at + size; i += 8) {
        std::uint32_t word[2];
        for (int w = 0; w < 2; ++w) {
            const std::size_t o = i + 4 * static_cast<std::size_t>(w);
            word[w] = bigEndian ? Be32(bytes, o) : Le32(bytes, o);
        }
        sum[0] += word[0] + sum[1];
        sum[1] += word[1] + sum[0];
    }
}

// The name a damaged file is kept under beside itself: "NAME.damaged-N", N the first one free.
std::filesystem::path AsideName(const std::filesystem::path& folder, const std::string& name) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = folder / (name + ".damaged-" + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec) && !ec) return aside;
    }
}

}  // namespace

// close_v2 accepts a connection that still has statements and frees it once the last is finalized,
// so the order in which the members are destroyed does not matter.
void SqlitePreferences::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePreferences::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferences::SqlitePreferences(const std::filesystem::path& folder)
    : SqlitePreferences(folder, Options{}) {}

SqlitePreferences::SqlitePreferences(const std::filesystem::path& folder, const Options& options)
    : file_(folder / options.fileName), applicationId_(options.applicationId) {
    readOnly_ = options.readOnly;
    if (!options.readOnly) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw PreferencesError("cannot create the preferences folder " + folder.string() +
                                   ": " + ec.message());
        }
    }
    // Before SQLite reads the log: it would drop a damaged log's last commits without a word.
    if (!options.readOnly) KeepDamagedLogAside();
    try {
        Open(options, false);
        Configure(options);
    } catch (const PreferencesError&) {
        // On read-only media SQLite cannot make the shared-memory file a logged store needs to
        // be read. With no unmerged log beside it the file alone is the whole store, so it is
        // read as a file that cannot change.
        if (!options.readOnly || HasUnmergedLog()) throw;
        Open(options, true);
        Configure(options);
    }
    // A file without our table (another program's database) fails here.
    const char* notOurs = "not a preferences store";
    select_ = Prepare("SELECT value FROM prefs WHERE key = ?1", notOurs);
    upsert_ = Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        notOurs);
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1", notOurs);
    deleteAll_ = Prepare("DELETE FROM prefs", notOurs);
    selectAll_ = Prepare("SELECT key, value FROM prefs ORDER BY key", notOurs);
    // A log that an earlier run left long (killed, or stopped by a full disk) goes in now; if
    // it cannot yet, the first write tries again.
    Checkpoint();
}

SqlitePreferences::~SqlitePreferences() = default;

// Moves the store and its companion files to the first free ".damaged-N" name and returns that
// path. The suffix goes after the new name, as in "x.damaged-2-wal", because SQLite finds a log by
// the name of its store. The store must be closed first.
std::filesystem::path SqlitePreferences::SetAside(const std::filesystem::path& folder,
                                                  const char* fileName) {
    const std::filesystem::path file = folder / fileName;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = folder / (std::string(fileName) + ".damaged-" + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec) && !ec) break;
    }
    // The log first: a store file left without its log is only missing its latest commits.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::filesystem::path from = file.string() + suffix;
        std::error_code ec;
        // The log and shared-memory files are often absent, for instance after a clean close, so a
        // missing one is skipped.
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, aside.string() + suffix, ec);
        // The store file comes last in the loop, so a failed move leaves it under its old name.
        if (ec) throw PreferencesError("cannot move " + from.string() + " aside: " + ec.message());
    }
    return aside;
}

SqlitePreferences::LogCheck SqlitePreferences::CheckLog(const std::filesystem::path& log) {
    LogCheck check;
    std::ifstream in(log, std::ios::binary);
    if (!in) return check;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto damaged = [&](std::string why) {
        check.damaged = true;
        check.why = std::move(why);
        return check;
    };
    if (bytes.empty()) return check;
    constexpr std::size_t kHeader = 32;
    constexpr std::size_t kFrameHeader = 24;
    if (bytes.size() < kHeader) return damaged("the log is shorter than its header");
    const std::uint32_t magic = Be32(bytes, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return damaged("the log has no log header");
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = Be32(bytes, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return damaged("the log's header names no page size");
    std::uint32_t sum[2] = {0, 0};
    AddToChecksum(bytes, 0, 24, bigEndian, sum);
    if (sum[0] != Be32(bytes, 24) || sum[1] != Be32(bytes, 28))
        return damaged("the log's header fails its checksum");
    const std::uint32_t checkpoints = Be32(bytes, 12);
    const std::uint32_t salt[2] = {Be32(bytes, 16), Be32(bytes, 20)};
    const std::size_t frameSize = kFrameHeader + pageSize;
    check.readsTo = kHeader;
    for (std::size_t at = kHeader, frame = 1; at < bytes.size(); at += frameSize, ++frame) {
        const std::size_t left = bytes.size() - at;
        if (left < kFrameHeader) return damaged("the log ends inside a frame header");
        const std::uint32_t page = Be32(bytes, at);
        const bool commit = Be32(bytes, at + 4) != 0;
        if (Be32(bytes, at + 8) != salt[0] || Be32(bytes, at + 12) != salt[1]) {
            // The store starts its log over with the first salt one higher each time; frames
            // past the new end still carry an earlier one, and the very first frame the last.
            const std::uint32_t behind = salt[0] - Be32(bytes, at + 8);
            if (page == 0) return damaged("frame " + std::to_string(frame) + " is blank");
            if (behind == 0 || behind > checkpoints || (frame == 1 && behind != 1))
                return damaged("frame " + std::to_string(frame) +
                               " belongs to no log of this store");
            return check;  // an older log's frames, already in the file
        }
        if (left < frameSize) {
            if (commit)
                return damaged("the last commit is cut short in frame " + std::to_string(frame));
            return check;  // a frame being written when the game stopped, never committed
        }
        std::uint32_t next[2] = {sum[0], sum[1]};
        AddToChecksum(bytes, at, 8, bigEndian, next);
        AddToChecksum(bytes, at + kFrameHeader, pageSize, bigEndian, next);
        if (next[0] != Be32(bytes, at + 16) || next[1] != Be32(bytes, at + 20)) {
            // A commit of this log at or after a frame that fails was lost; without one the
            // frames are a transaction that never committed.
            for (std::size_t later = at; later + frameSize <= bytes.size(); later += frameSize) {
                if (Be32(bytes, later + 8) != salt[0] || Be32(bytes, later + 12) != salt[1]) break;
                if (Be32(bytes, later + 4) != 0)
                    return damaged("frame " + std::to_string(frame) +
                                   " fails its checksum before a commit");
            }
            return check;
        }
        sum[0] = next[0];
        sum[1] = next[1];
        if (commit) check.readsTo = at + frameSize;
    }
    return check;
}

// The damaged bytes go aside first, synced, and only then is the log cut back to what SQLite
// would read of it anyway, so the next start does not find the same damage again.
void SqlitePreferences::KeepDamagedLogAside() {
    const std::filesystem::path log = file_.string() + "-wal";
    const LogCheck check = CheckLog(log);
    if (!check.damaged) return;
    const std::filesystem::path aside = AsideName(file_.parent_path(), log.filename().string());
    std::error_code ec;
    std::filesystem::copy_file(log, aside, ec);
    if (!ec) {
        const int fd = ::open(aside.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0) ec = std::error_code(errno, std::generic_category());
        if (fd >= 0) ::close(fd);
    }
    if (!ec) std::filesystem::resize_file(log, check.readsTo, ec);
    if (ec) {
        Fail("the write-ahead log is damaged (" + check.why + ") and cannot be kept aside as " +
             aside.string() + ": " + ec.message());
    }
    logDamage_ = LogDamage{aside, check.why};
}

bool SqlitePreferences::HasUnmergedLog() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_.string() + "-wal", ec);
    // A missing log makes file_size fail and counts as no log; an empty one holds no commits.
    return !ec && size > 0;
}

void SqlitePreferences::Open(const Options& options, bool immutable) {
    int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string name = file_.string();
    if (immutable) {
        std::string uri = "file:";
        for (char c : name) {
            if (c == '%' || c == '?' || c == '#') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        name = uri + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    db_.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(std::string("cannot open: ") +
             (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_commit_hook(
        db_.get(),
        [](void* commits) {
            ++*static_cast<long*>(commits);
            return 0;
        },
        &commits_);
    // Our own count of the log's pages replaces SQLite's checkpoint after 1,000 of them.
    sqlite3_wal_hook(
        db_.get(),
        [](void* pages, sqlite3*, const char*, int inLog) {
            *static_cast<int*>(pages) = inLog;
            return SQLITE_OK;
        },
        &logPages_);
    sqlite3_busy_timeout(db_.get(), options.busyTimeoutMs);
}

// Both checks must stay ahead of the statements that write, so that a damaged or foreign file is
// rejected before anything in it changes.
void SqlitePreferences::Configure(const Options& options) {
    // The first read of the file: a file that is not SQLite fails here.
    CheckIntegrity();
    CheckOwner(options);
    if (!options.readOnly) {
        Execute("PRAGMA journal_mode = WAL", "cannot switch to write-ahead logging");
        // The value column has no declared type, so SQLite keeps what was bound: the int 5 and the
        // text "5" stay different, which GetInt and GetString rely on.
        Execute(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
            "cannot create the preferences table");
    }
    // With write-ahead logging, FULL syncs the log at each commit. NORMAL leaves that to
    // checkpoints, so a power cut can lose the latest commits but does not corrupt the file.
    Execute(options.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
            "cannot set the sync mode");
    // Keeps the log from staying large after a burst of big records has been checkpointed.
    Execute("PRAGMA journal_size_limit = 4194304", "cannot limit the log size");
}

// quick_check yields a single "ok" row for a sound file and otherwise one row per problem. The
// problems are joined with "; " into one message.
void SqlitePreferences::CheckIntegrity() {
    Statement check = Prepare("PRAGMA quick_check", "cannot read");
    std::string problems;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string line = text != nullptr ? text : "";
        if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
    }
    // Checked before the findings: a loop that ended in an error has not seen the whole file.
    if (rc != SQLITE_DONE) Fail(std::string("cannot read: ") + sqlite3_errmsg(db_.get()));
    if (!problems.empty()) Fail("the file is damaged: " + problems);
}

// Our file carries our mark; a store from before the mark is recognised by its table and marked
// now. Anything else is another program's file, which must not gain a table or a log.
void SqlitePreferences::CheckOwner(const Options& options) {
    const long long mark = QueryNumber("PRAGMA application_id");
    if (mark == applicationId_) return;
    // Zero is what a database without a mark reports, so that case goes on to the table check.
    if (mark != 0) {
        Fail("belongs to another program (application id " + std::to_string(mark) +
             "); it was left unchanged");
    }
    const long long tables = QueryNumber("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    const long long ours =
        QueryNumber("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    // A new file has no tables, so it passes as well and, unless opened read-only, is marked
    // below.
    if (tables > 0 && ours == 0)
        Fail("is another program's database, not a Tarvolin store; it was left unchanged");
    if (!options.readOnly) {
        const std::string sql = "PRAGMA application_id = " + std::to_string(applicationId_);
        Execute(sql.c_str(), "cannot mark the store");
    }
}

// Returns the first column of the first row. The query must yield a row, since an empty result is
// treated as a failed read.
long long SqlitePreferences::QueryNumber(const char* sql) {
    Statement query = Prepare(sql, "cannot read");
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW) Fail(std::string("cannot read: ") + sqlite3_errmsg(db_.get()));
    return sqlite3_column_int64(query.get(), 0);
}

void SqlitePreferences::Execute(const char* sql, const char* what) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
        // SQLite allocated the message. It is copied into reason and freed before Fail, which
        // throws.
        sqlite3_free(message);
        Fail(std::string(what) + ": " + reason);
    }
}

SqlitePreferences::Statement SqlitePreferences::Prepare(const char* sql, const char* what) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Owned before the check, so the exception from Fail cannot leak a statement.
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        Fail(std::string(what) + ": " + sqlite3_errmsg(db_.get()));
    }
    return statement;
}

// Never returns. Callers depend on that: Open, for one, goes on to use the connection straight
// after its check.
void SqlitePreferences::Fail(const std::string& what) const {
    throw PreferencesError("preferences file " + file_.string() + ": " + what);
}

// A row means present and SQLITE_DONE means absent. A failed read also answers false but is
// recorded; Find is the call that tells the two apart. A successful read leaves an earlier
// lastError_ in place.
bool SqlitePreferences::HasKey(std::string_view key) const {
    ResetOnExit reset(select_.get());
    if (int rc = BindKey(select_.get(), key); rc != SQLITE_OK) {
        RecordError("HasKey", key, rc);
        return false;
    }
    int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) RecordError("HasKey", key, rc);
    return rc == SQLITE_ROW;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    ResetOnExit reset(select_.get());
    if (int rc = BindKey(select_.get(), key); rc != SQLITE_OK) {
        RecordError("GetInt", key, rc);
        return defaultValue;
    }
    int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) RecordError("GetInt", key, rc);
        return defaultValue;
    }
    // A key holding text, or a number no int can hold, reads as absent.
    if (sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
    // SQLite integers have 64 bits: a stored 3000000000 is above 2147483647, so the default is
    // returned instead of a truncated number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string SqlitePreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
    ResetOnExit reset(select_.get());
    if (int rc = BindKey(select_.get(), key); rc != SQLITE_OK) {
        RecordError("GetString", key, rc);
        return std::string(defaultValue);
    }
    int rc = sqlite3_step(select_.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) RecordError("GetString", key, rc);
        return std::string(defaultValue);
    }
    // A stored number is not converted: it gives the default here, whereas Find returns its digits
    // as NotText.
    if (sqlite3_column_type(select_.get(), 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
    // Asked for after the text, because the byte count refers to the representation fetched last.
    // Using it keeps null bytes inside the value.
    int size = sqlite3_column_bytes(select_.get(), 0);
    return std::string(text, static_cast<std::size_t>(size));
}

Preferences::Entries SqlitePreferences::AllEntries() const {
    ResetOnExit reset(selectAll_.get());
    Entries entries;
    int rc;
    while ((rc = sqlite3_step(selectAll_.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = selectAll_.get();
        const auto column = [row](int index) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, index));
            return text ? std::string(text, size) : std::string();
        };
        // Copied out at once, since the column pointers do not survive the next step.
        std::string key = column(0);
        // The type is read before any value: a conversion leaves it undefined.
        const bool integer = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        const sqlite3_int64 number = integer ? sqlite3_column_int64(row, 1) : 0;
        // Only our own two kinds are written; anything else another program put here reads as
        // its text, so nothing is lost from a copy.
        if (integer && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            entries.emplace_back(std::move(key), static_cast<int>(number));
        else
            entries.emplace_back(std::move(key), column(1));
    }
    // A read that breaks off throws, because a partial list could be mistaken for the whole store.
    if (rc != SQLITE_DONE) Fail(std::string("cannot read every key: ") + sqlite3_errstr(rc));
    return entries;
}

Preferences::Lookup SqlitePreferences::Find(std::string_view key) const {
    ResetOnExit reset(select_.get());
    // Records the failure first, so the returned Lookup carries the same message that LastError()
    // gives.
    const auto failed = [&](int code) {
        RecordError("Find", key, code);
        return Lookup{Lookup::Kind::Unreadable, {}, lastError_};
    };
    if (int rc = BindKey(select_.get(), key); rc != SQLITE_OK) return failed(rc);
    const int rc = sqlite3_step(select_.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return failed(rc);
    sqlite3_stmt* row = select_.get();
    // Read before the value is fetched, because column_text may convert it and leave the type
    // undefined.
    const int type = sqlite3_column_type(row, 0);
    // Blob bytes are taken as they are; numbers as SQLite writes them out.
    const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(row, 0)
                                            : static_cast<const void*>(sqlite3_column_text(row, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
    // SQL NULL and a zero-length blob both give a null pointer, which becomes an empty text of
    // kind NotText.
    std::string text = bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : "";
    return {type == SQLITE_TEXT ? Lookup::Kind::Text : Lookup::Kind::NotText, std::move(text), {}};
}

void SqlitePreferences::BeginBatch() {
    if (batchDepth_++ > 0 || sqlite3_get_autocommit(db_.get()) == 0) return;
    CatchUpLog();
    // Without the transaction the writes still go through, each committed on its own.
    const int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    batchBegun_ = rc == SQLITE_OK;
    if (rc != SQLITE_OK) RecordError("BeginBatch", {}, rc);
}

bool SqlitePreferences::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
    const bool begun = std::exchange(batchBegun_, false);
    if (sqlite3_get_autocommit(db_.get()) != 0) {
        // An error inside the batch made SQLite roll it back: the writes made before it are
        // gone, whatever they answered.
        if (begun) lastError_ = "EndBatch: the batch was rolled back by an earlier error";
        return !begun;
    }
    if (int rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        RecordError("EndBatch", {}, rc);
        if (sqlite3_get_autocommit(db_.get()) == 0)
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        AfterFailedWrite(rc);
        return false;
    }
    AfterCommit();
    return true;
}

bool SqlitePreferences::WriteAll(const Entries& entries) {
    // Inside a batch the entries go in under a savepoint, so all or none of them still holds.
    const bool nested = batchDepth_ > 0 && sqlite3_get_autocommit(db_.get()) == 0;
    const char* undo = nested ? "ROLLBACK TO write_all; RELEASE write_all" : "ROLLBACK";
    if (!nested) CatchUpLog();
    if (sqlite3_exec(db_.get(), nested ? "SAVEPOINT write_all" : "BEGIN IMMEDIATE", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        RecordError("WriteAll", {}, sqlite3_errcode(db_.get()));
        return false;
    }
    for (const auto& [key, value] : entries) {
        ResetOnExit reset(upsert_.get());
        int rc = BindKey(upsert_.get(), key);
        if (rc == SQLITE_OK) {
            if (const int* number = std::get_if<int>(&value)) {
                rc = sqlite3_bind_int64(upsert_.get(), 2, *number);
            } else {
                const std::string& text = std::get<std::string>(value);
                rc = sqlite3_bind_text64(upsert_.get(), 2, text.data(), text.size(), SQLITE_STATIC,
                                         SQLITE_UTF8);
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_.get());
        if (rc != SQLITE_DONE) {
            RecordError("WriteAll", key, rc);
            sqlite3_exec(db_.get(), undo, nullptr, nullptr, nullptr);
            AfterFailedWrite(rc);
            return false;
        }
    }
    if (int rc = sqlite3_exec(db_.get(), nested ? "RELEASE write_all" : "COMMIT", nullptr, nullptr,
                              nullptr);
        rc != SQLITE_OK) {
        RecordError("WriteAll", {}, rc);
        if (sqlite3_get_autocommit(db_.get()) == 0)
            sqlite3_exec(db_.get(), undo, nullptr, nullptr, nullptr);
        AfterFailedWrite(rc);
        return false;
    }
    AfterCommit();
    lastError_.clear();
    return true;
}

bool SqlitePreferences::SetInt(std::string_view key, int value) {
    ResetOnExit reset(upsert_.get());
    int rc = BindKey(upsert_.get(), key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_.get(), 2, value);
    if (rc != SQLITE_OK) {
        RecordError("SetInt", key, rc);
        return false;
    }
    return RunWrite(upsert_.get(), "SetInt", key);
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset(upsert_.get());
    int rc = BindKey(upsert_.get(), key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text64(upsert_.get(), 2, value.data(), value.size(), SQLITE_STATIC,
                                 SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) {
        RecordError("SetString", key, rc);
        return false;
    }
    return RunWrite(upsert_.get(), "SetString", key);
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
    ResetOnExit reset(delete_.get());
    if (int rc = BindKey(delete_.get(), key); rc != SQLITE_OK) {
        RecordError("DeleteKey", key, rc);
        return false;
    }
    // Deleting a key that is not there also finishes with SQLITE_DONE and counts as success.
    return RunWrite(delete_.get(), "DeleteKey", key);
}

bool SqlitePreferences::DeleteAll() {
    ResetOnExit reset(deleteAll_.get());
    return RunWrite(deleteAll_.get(), "DeleteAll", {});
}

bool SqlitePreferences::RunWrite(sqlite3_stmt* statement, std::string_view operation,
                                 std::string_view key) {
    if (sqlite3_get_autocommit(db_.get()) != 0) CatchUpLog();
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        AfterCommit();
        lastError_.clear();
        return true;
    }
    RecordError(operation, key, rc);
    AfterFailedWrite(rc);
    // A failed statement normally rolls its own transaction back; make sure nothing stays open
    // that would swallow the next writes into an uncommitted transaction.
    // A batch is left as SQLite leaves it: the failed statement undone, or on a severe error
    // the whole transaction, after which the batch's remaining writes commit one by one.
    if (batchDepth_ == 0 && sqlite3_get_autocommit(db_.get()) == 0)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// PASSIVE: the game is the only writer, and a reader of an older state (a tool looking in)
// must not be waited for on the main loop; what it holds back goes in at a later write.
bool SqlitePreferences::Checkpoint() {
    if (readOnly_ || sqlite3_get_autocommit(db_.get()) == 0) return !logBehind_;
    int inLog = 0;
    int folded = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &inLog, &folded);
    logBehind_ = rc != SQLITE_OK || folded < inLog;
    if (!logBehind_) logPages_ = 0;
    return !logBehind_;
}

void SqlitePreferences::CatchUpLog() {
    if (logBehind_) Checkpoint();
}

void SqlitePreferences::AfterCommit() {
    if (logPages_ == 0 || sqlite3_get_autocommit(db_.get()) == 0) return;
    if (logPages_ >= kFoldAfterPages || ShortOfRoom()) Checkpoint();
}

// A write that failed for room may have met a limit the free room does not show (a quota, a cap
// on file sizes), so from then on the store takes no more room than it must.
bool SqlitePreferences::ShortOfRoom() const {
    if (writeFailed_) return true;
    struct statvfs disk {};
    if (statvfs(file_.parent_path().c_str(), &disk) != 0) return true;
    return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize) <
           kShortOfRoomBytes;
}

// The failed commit left the log as long as it was; folding it in lets the retry start the log
// over in the room it already has, which is all a full disk offers.
void SqlitePreferences::AfterFailedWrite(int code) {
    if (readOnly_) return;
    logBehind_ = true;
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) writeFailed_ = true;
}

// Must run directly after the failing call, because sqlite3_errmsg describes the connection's most
// recent one. An empty key is left out, so a batch error reads "EndBatch failed on" and a keyed
// one "SetInt("volume") failed on", followed by the file and the reason.
void SqlitePreferences::RecordError(std::string_view operation, std::string_view key,
                                    int code) const {
    std::string message(operation);
    if (!key.empty()) message += "(" + Quoted(key) + ")";
    message += " failed on " + file_.string() + ": ";
    const char* detail = sqlite3_errmsg(db_.get());
    message += detail != nullptr ? detail : sqlite3_errstr(code);
    lastError_ = std::move(message);
}

}  // namespace engine
