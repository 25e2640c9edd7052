// Schema migrations: a database made by every earlier schema opens and keeps its data; one
// from a newer service is refused, by the library and by the real process, and left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "service/Migrations.h"
#include "service/ServiceProcess.h"
#include "service/SqliteStorage.h"

namespace servicetest {
namespace {

using service::SqliteDb;
using service::SqliteStorage;

std::string DatabaseIn(const TempFolder& folder) {
    return (folder.path() / SqliteStorage::kFileName).string();
}

std::vector<std::string> Tables(SqliteDb& db) {
    std::vector<std::string> names;
    auto query = db.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (query.Step()) names.push_back(query.Text(0));
    return names;
}

TEST(Migrations, AnEmptyOrVersionZeroDatabaseIsBroughtUpToDate) {
    for (const bool withVersionTable : {false, true}) {
        TempFolder folder;
        {
            SqliteDb db(DatabaseIn(folder));
            if (withVersionTable) {
                db.Exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
                db.Exec("INSERT INTO schema_version VALUES (0)");
            }
            EXPECT_EQ(service::SchemaVersion(db), 0);
        }
        { SqliteStorage storage(folder.path()); }
        SqliteDb db(DatabaseIn(folder));
        EXPECT_EQ(service::SchemaVersion(db), service::LatestSchemaVersion());
        const auto tables = Tables(db);
        for (const char* table : {"accounts", "devices", "sessions", "link_codes", "saves",
                                  "scores", "achievements", "events", "schema_version"})
            EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    }
}

TEST(Migrations, ADatabaseOfEachEarlierVersionOpensWithItsData) {
    for (const auto& step : service::SqliteMigrations()) {
        TempFolder folder;
        {
            SqliteDb db(DatabaseIn(folder));
            service::Migrate(db, step.version);
            ASSERT_EQ(service::SchemaVersion(db), step.version);
            // Every schema so far has accounts and devices in this shape.
            db.Exec("INSERT INTO accounts (id, name, created_at) VALUES ('acc', 'kept', 1)");
            db.Exec(
                "INSERT INTO devices (id, account_id, secret_hash, created_at) "
                "VALUES ('dev', 'acc', 'hash', 1)");
        }
        SqliteStorage storage(folder.path());
        EXPECT_EQ(storage.AccountName("acc"), "kept") << "from version " << step.version;
        const auto signIn =
            storage.SignInDevice({"dev", "hash"}, {"other", "x"}, {"token", 100}, 1);
        EXPECT_EQ(signIn.outcome, service::SignInOutcome::SignedIn);
        EXPECT_EQ(signIn.accountId, "acc");
    }
}

TEST(Migrations, RunningTwiceChangesNothing) {
    TempFolder folder;
    {
        SqliteStorage storage(folder.path());
        storage.SetAccountName("none", "x");
    }
    SqliteStorage again(folder.path());
    SqliteDb db(DatabaseIn(folder));
    auto rows = db.Prepare("SELECT count(*) FROM schema_version");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), 1);
}

TEST(Migrations, ADatabaseFromANewerServiceIsRefusedAndLeftAlone) {
    TempFolder folder;
    const int future = service::LatestSchemaVersion() + 7;
    {
        SqliteDb db(DatabaseIn(folder));
        db.Exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        db.Exec(("INSERT INTO schema_version VALUES (" + std::to_string(future) + ")").c_str());
        db.Exec("CREATE TABLE from_the_future (x)");
    }
    try {
        SqliteStorage storage(folder.path());
        ADD_FAILURE() << "a newer database was opened";
    } catch (const service::SchemaError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version " + std::to_string(future)),
                  std::string::npos)
            << e.what();
    }

    const auto run = RunServiceToEnd({"--listen", "127.0.0.1:0", "--data", folder.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("newer than this tarvolin-service knows"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("listening on"), std::string::npos);

    SqliteDb db(DatabaseIn(folder));
    EXPECT_EQ(service::SchemaVersion(db), future);
    EXPECT_EQ(Tables(db), (std::vector<std::string>{"from_the_future", "schema_version"}));
}

TEST(Options, BadCommandLinesAreRefusedWithStatusTwo) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> runs = {
        {},
        {"--listen", "127.0.0.1:0"},
        {"--data", folder.path().string(), "--listen", "127.0.0.1"},
        {"--data", folder.path().string(), "--listen", "127.0.0.1:70000"},
        {"--data", folder.path().string(), "--threads", "0"},
        {"--data", folder.path().string(), "--session-seconds", "-1"},
        {"--data", folder.path().string(), "--unknown", "1"},
        {"--data"},
    };
    for (const auto& args : runs) {
        const auto run = RunServiceToEnd(args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("tarvolin-service: "), std::string::npos) << run.output;
    }
    const auto help = RunServiceToEnd({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--listen HOST:PORT"), std::string::npos);
}

}  // namespace
}  // namespace servicetest
