/*
 * Checks that the store keeps its data whole and does not mistake a foreign file for its own. Each
 * test also uses a plain SQLite connection, either to plant values, triggers or entire databases,
 * or to read what the store left in the file. Ownership rests on SQLite's application_id: a file
 * with the expected mark opens, an unmarked one holding the store's table opens and gains the mark
 * when writable, and a file with another mark or another program's tables is refused. SetAside
 * then renames a refused file to free its place.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/SqlitePreferences.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferencesError;
using engine::SqlitePreferences;
using Kind = engine::Preferences::Lookup::Kind;

// A plain connection, as another program or an older release of the game would use the file.
class Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        db_.reset(raw);
    }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK);
        std::string text;
        if (sqlite3_step(raw) == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(raw, 0);
            // The text is copied here because SQLite's pointer is no longer valid once the
            // statement is finalized.
            text = value ? reinterpret_cast<const char*>(value) : "";
        }
        sqlite3_finalize(raw);
        return text;
    }

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

class SqliteStoreSafety : public ::testing::Test {
protected:
    // SQLite creates a missing file but not a missing folder, and some tests open a raw connection
    // before any store exists. The members are already initialized when this body runs.
    SqliteStoreSafety() { std::filesystem::create_directories(folder); }
    TempFolder temp;
    std::filesystem::path folder = temp / "data";
    std::filesystem::path file = folder / SqlitePreferences::kFileName;
};

TEST_F(SqliteStoreSafety, FindTellsAMissingKeyFromAValueThatIsNotText) {
    SqlitePreferences prefs(folder);
    ASSERT_TRUE(prefs.SetString("UserData", "AAEAAAD"));
    ASSERT_TRUE(prefs.SetInt("sound", 1));
    ASSERT_TRUE(prefs.SetString("empty", ""));
    // The raw connection plants a blob of three bytes: 00, ff and 41, the letter A.
    Connection(file).Exec("INSERT INTO prefs VALUES ('blob', x'00ff41')");
    struct Case {
        const char* key;
        Kind kind;
        std::string text;
    };
    // The expected blob is given with its length, 3, because a plain C string would end at its
    // leading zero byte. Its literal is split because "\xffA" would be read as one hex escape.
    // Note that the integer 1 is reported as NotText but still comes with the text "1".
    for (const Case& c : {Case{"UserData", Kind::Text, "AAEAAAD"},
                          Case{"sound", Kind::NotText, "1"}, Case{"empty", Kind::Text, ""},
                          Case{"blob", Kind::NotText,
                               std::string("\0\xff"
                                           "A",
                                           3)},
                          Case{"none", Kind::Absent, ""}}) {
        SCOPED_TRACE(c.key);
        const auto found = prefs.Find(c.key);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.text, c.text);
    }
}

// A failure half-way through leaves every key as it was, not half of them changed.
TEST_F(SqliteStoreSafety, WriteAllIsOneTransaction) {
    SqlitePreferences prefs(folder);
    ASSERT_TRUE(prefs.SetString("UserData", "old"));
    // The trigger aborts only the insert of TutorialData. UserData and sound would be accepted by
    // themselves, so finding them unchanged shows that they were undone together with the refused
    // key.
    Connection(file).Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'TutorialData' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(prefs.WriteAll(
        {{"UserData", std::string("new")}, {"sound", 1}, {"TutorialData", std::string("t")}}));
    // The text given to RAISE comes back as SQLite's error message, so it shows that the trigger
    // was the cause.
    EXPECT_NE(prefs.LastError().find("refused"), std::string::npos) << prefs.LastError();
    EXPECT_EQ(prefs.GetString("UserData"), "old");
    EXPECT_FALSE(prefs.HasKey("sound"));
    Connection(file).Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(prefs.WriteAll({{"UserData", std::string("new")}, {"sound", 1}}))
        << prefs.LastError();
    EXPECT_EQ(prefs.GetString("UserData"), "new");
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    EXPECT_TRUE(prefs.SetString("after", "a single write still commits on its own"));
    // A new store object sees only committed data, so this would fail if WriteAll had left its
    // transaction open.
    EXPECT_EQ(SqlitePreferences(folder).GetString("after"),
              "a single write still commits on its own");
}

TEST_F(SqliteStoreSafety, OurStoreIsMarkedAndAnUnmarkedOneOfOursIsAcceptedAndMarked) {
    const std::string mark = std::to_string(SqlitePreferences::kApplicationId);
    { SqlitePreferences fresh(folder); }
    EXPECT_EQ(Connection(file).Text("PRAGMA application_id"), mark);

    // A store made before the mark: our table, our values, no mark.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        Connection older(file);
        older.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        older.Exec("INSERT INTO prefs VALUES ('UserData', 'saved progress')");
    }
    {
        SqlitePreferences readOnly(folder, {.readOnly = true});
        EXPECT_EQ(readOnly.GetString("UserData"), "saved progress");
    }
    // An application_id that was never set reads as 0, so the read-only open accepted the file
    // without marking it.
    EXPECT_EQ(Connection(file).Text("PRAGMA application_id"), "0") << "reading changes nothing";
    // Opening for writing adds the mark and must keep the value already there.
    SqlitePreferences opened(folder);
    EXPECT_EQ(opened.GetString("UserData"), "saved progress");
    EXPECT_EQ(Connection(file).Text("PRAGMA application_id"), mark);
}

// A second store beside the first has its own file and mark: neither is ever taken for the
// other, and a store that cannot be used is moved aside whole so a new one can be made.
TEST_F(SqliteStoreSafety, ASecondStoreOfItsOwnNameAndMarkIsNeverTakenForTheFirst) {
    const SqlitePreferences::Options second{.fileName = "second.sqlite3",
                                            .applicationId = 0x12345678};
    {
        SqlitePreferences main(folder);
        SqlitePreferences other(folder, second);
        ASSERT_TRUE(main.SetString("k", "main"));
        ASSERT_TRUE(other.SetString("k", "second"));
    }
    EXPECT_EQ(SqlitePreferences(folder).GetString("k"), "main");
    EXPECT_EQ(SqlitePreferences(folder, second).GetString("k"), "second");
    EXPECT_EQ(Connection(folder / "second.sqlite3").Text("PRAGMA application_id"),
              std::to_string(0x12345678));

    // The second store now sits under the first one's name. Its table has the right shape, so only
    // the mark 0x12345678 tells them apart.
    std::filesystem::rename(folder / "second.sqlite3", file);
    // SQLite finds these side files by the database's name, so they would be left behind by the
    // rename. Removing one that does not exist is not an error.
    std::filesystem::remove(folder / "second.sqlite3-wal");
    std::filesystem::remove(folder / "second.sqlite3-shm");
    EXPECT_THROW(SqlitePreferences prefs(folder), PreferencesError);
    const auto aside = SqlitePreferences::SetAside(folder);
    EXPECT_EQ(aside, folder / "prefs.sqlite3.damaged-1");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(SqlitePreferences(folder).GetString("k"), "") << "a new store, empty";
    // The line above created a new store file, so there is something to move again. The name
    // ending in 1 is taken, and the number goes up to 2.
    EXPECT_EQ(SqlitePreferences::SetAside(folder), folder / "prefs.sqlite3.damaged-2");
    EXPECT_TRUE(std::filesystem::exists(aside)) << "an earlier one is never replaced";
}

TEST_F(SqliteStoreSafety, AnotherProgramsDatabaseIsRefusedAndLeftUnchanged) {
    const std::vector<std::pair<const char*, std::function<void(Connection&)>>> files = {
        {"another program's tables",
         [](Connection& c) { c.Exec("CREATE TABLE scores (id INTEGER PRIMARY KEY)"); }},
        {"another program's mark",
         [](Connection& c) {
             // The table is the same as the store's own, so this file can be refused only because
             // of its mark.
             c.Exec("PRAGMA application_id = 1234");
             c.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
         }},
    };
    for (const auto& [name, make] : files) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            // The block closes this connection before the store tries the file.
            Connection other(file);
            make(other);
        }
        // The names of all tables and indexes joined into one string, kept to show later that
        // nothing was added or dropped.
        const std::string schema =
            Connection(file).Text("SELECT group_concat(name) FROM sqlite_master");
        // The writable open is the one that could change the file, so both modes are tried on it
        // before the checks below.
        for (bool readOnly : {false, true}) {
            try {
                SqlitePreferences prefs(folder, {.readOnly = readOnly});
                ADD_FAILURE() << "opened another program's file";
            } catch (const PreferencesError& e) {
                EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
        }
        Connection after(file);
        EXPECT_EQ(after.Text("SELECT group_concat(name) FROM sqlite_master"), schema);
        // Write-ahead logging is recorded in the database file, so "delete", SQLite's default
        // mode, shows that the refused open did not switch it.
        EXPECT_EQ(after.Text("PRAGMA journal_mode"), "delete");
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite3-wal"));
    }
}

}  // namespace
