#include "service/Migrations.h"

#include <string>

namespace service {

namespace {

// Scores are decimal texts of any length: they sort by their digit count, then by their text,
// which for equal lengths of plain digits is their numeric order.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE devices (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  secret_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX devices_by_account ON devices(account_id);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_account ON sessions(account_id, expires_at);
CREATE TABLE link_codes (
  code_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE TABLE saves (
  account_id TEXT NOT NULL REFERENCES accounts(id),
  version INTEGER NOT NULL,
  user_data TEXT NOT NULL,
  version_data TEXT NOT NULL,
  tutorial_data TEXT NOT NULL,
  steel TEXT NOT NULL,
  touches TEXT NOT NULL,
  steel_max TEXT NOT NULL,
  play_time TEXT NOT NULL,
  saved_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, version)
);
CREATE TABLE scores (
  board TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  digits INTEGER NOT NULL,
  score TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (board, account_id)
);
CREATE INDEX scores_by_rank ON scores(board, digits, score, account_id);
CREATE TABLE achievements (
  account_id TEXT NOT NULL REFERENCES accounts(id),
  achievement_id TEXT NOT NULL,
  unlocked_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, achievement_id)
);
CREATE TABLE events (
  id INTEGER PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  params TEXT NOT NULL,
  at INTEGER NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX events_by_received ON events(received_at);
)sql";

bool HasVersionTable(SqliteDb& db) {
    auto query =
        db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    return query.Step();
}

}  // namespace

const std::vector<Migration>& SqliteMigrations() {
    static const std::vector<Migration> steps = {{1, kVersion1}};
    return steps;
}

int LatestSchemaVersion() { return SqliteMigrations().back().version; }

int SchemaVersion(SqliteDb& db) {
    if (!HasVersionTable(db)) return 0;
    auto query = db.Prepare("SELECT max(version) FROM schema_version");
    if (!query.Step() || query.IsNull(0)) return 0;
    return static_cast<int>(query.Int(0));
}

void Migrate(SqliteDb& db, int target) {
    {
        SqliteTransaction transaction(db);
        db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const int found = SchemaVersion(db);
        if (found > LatestSchemaVersion()) {
            throw SchemaError("the database is at schema version " + std::to_string(found) +
                              ", newer than this tarvolin-service knows (" +
                              std::to_string(LatestSchemaVersion()) +
                              "): run a newer tarvolin-service on it");
        }
        transaction.Commit();
    }
    for (const auto& step : SqliteMigrations()) {
        if (step.version > target) break;
        SqliteTransaction transaction(db);
        // Read again inside the step's transaction: another process may have migrated meanwhile.
        if (SchemaVersion(db) >= step.version) continue;
        db.Exec(step.sql);
        db.Prepare("DELETE FROM schema_version").Run();
        db.Prepare("INSERT INTO schema_version (version) VALUES (?)")
            .Bind(1, std::int64_t{step.version})
            .Run();
        transaction.Commit();
    }
}

}  // namespace service
