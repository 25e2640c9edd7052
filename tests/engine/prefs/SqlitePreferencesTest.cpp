#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/prefs/SqlitePreferences.h"
#include "support/FileSizeCap.h"
#include "support/TempFolder.h"

namespace {

using engine::PreferencesError;
using engine::SqlitePreferences;

class SqlitePreferencesTest : public ::testing::Test {
protected:
    // Must stay first: members are initialized in declaration order, and folder and file are built
    // from it.
    TempFolder temp;
    std::filesystem::path folder = temp / "data";
    std::filesystem::path file = folder / SqlitePreferences::kFileName;
};

// A second connection to the same file, as another process would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // The handle is kept even when opening failed, because SQLite usually returns one then too
        // and it still has to be closed.
        db_.reset(raw);
    }
    void Exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // SQLite allocates the message, so it must be freed with sqlite3_free, which accepts the
        // null left by a successful call.
        sqlite3_free(error);
    }

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

TEST_F(SqlitePreferencesTest, CreatesTheFolderAndKeepsValuesAcrossReopen) {
    // At 4096 bytes a page this value needs at least 25 pages, so it cannot fit in one.
    const std::string big(100 * 1024, 'Q');
    {
        SqlitePreferences prefs(folder);
        EXPECT_EQ(prefs.file(), file);
        ASSERT_TRUE(prefs.SetString("UserData", big));
        ASSERT_TRUE(prefs.SetString("VersionData", "버전"));
        ASSERT_TRUE(prefs.SetInt("sound", 1));
        ASSERT_TRUE(prefs.SetInt("gone", 5));
        ASSERT_TRUE(prefs.DeleteKey("gone"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    SqlitePreferences reopened(folder);
    EXPECT_EQ(reopened.GetString("UserData"), big);
    EXPECT_EQ(reopened.GetString("VersionData"), "버전");
    EXPECT_EQ(reopened.GetInt("sound"), 1);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(SqlitePreferencesTest, ACommittedWriteIsVisibleToOtherProcessesAtOnce) {
    SqlitePreferences writer(folder);
    // Both stores are open before the write, so the reader has to notice the change without being
    // reopened.
    SqlitePreferences reader(folder);
    ASSERT_TRUE(writer.SetString("UserData", "v1"));
    EXPECT_EQ(reader.GetString("UserData"), "v1");
    ASSERT_TRUE(writer.DeleteAll());
    EXPECT_FALSE(reader.HasKey("UserData"));
}

// Each case leaves something at the store's place that is not a usable store.
struct BadFileCase {
    const char* name;
    std::function<std::filesystem::path(const TempFolder&)> prepare;  // returns the folder to open
    SqlitePreferences::Options options;

    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class SqlitePreferencesBadFile : public ::testing::TestWithParam<BadFileCase> {};

std::filesystem::path DamagedStore(const TempFolder& temp) {
    auto folder = temp / "damaged";
    {
        SqlitePreferences prefs(folder);
        prefs.SetString("UserData", std::string(50000, 'x'));
    }
    // Overwrite the table's root page (page 2 of 4096 bytes) with noise.
    std::fstream out(folder / SqlitePreferences::kFileName,
                     std::ios::in | std::ios::out | std::ios::binary);
    // Pages are counted from 1, so page 2 starts at byte 4096. Page 1 with the SQLite file header
    // stays intact, and the file still looks like a database until the table itself is read. The
    // first byte of a table page gives its type, and 0x5a is not a valid one.
    out.seekp(4096);
    out << std::string(200, '\x5a');
    return folder;
}

// The cases fail at different stages: text that is no database, a broken table page, a sound
// database with a foreign table, a folder that cannot be made because its parent is a regular
// file, and a read-only open that finds nothing there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePreferencesBadFile,
    ::testing::Values(BadFileCase{"NotSqlite",
                                  [](const TempFolder& t) {
                                      std::filesystem::create_directories(t / "text");
                                      std::ofstream(t / "text" / SqlitePreferences::kFileName)
                                          << "UserData=AAEAAAD/////\n";
                                      return t / "text";
                                  },
                                  {}},
                      BadFileCase{"Damaged", DamagedStore, {}},
                      BadFileCase{"OtherSqliteDatabase",
                                  [](const TempFolder& t) {
                                      std::filesystem::create_directories(t / "other");
                                      // This connection closes when the lambda returns, so the
                                      // store later opens a file that nobody else holds.
                                      OtherConnection other(t / "other" /
                                                            SqlitePreferences::kFileName);
                                      other.Exec("CREATE TABLE scores (id INTEGER PRIMARY KEY)");
                                      return t / "other";
                                  },
                                  {.readOnly = true}},
                      BadFileCase{
                          "FolderUnderARegularFile",
                          [](const TempFolder& t) { return t.Write("plain", "x") / "data"; },
                          {}},
                      BadFileCase{"ReadOnlyButMissing",
                                  [](const TempFolder& t) { return t / "missing"; },
                                  {.readOnly = true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqlitePreferencesBadFile, ConstructionFailsNamingTheFile) {
    TempFolder temp;
    auto folder = GetParam().prepare(temp);
    try {
        SqlitePreferences prefs(folder, GetParam().options);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees only what the constructor threw.
        FAIL() << "opened " << folder;
    } catch (const PreferencesError& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
    }
}

TEST_F(SqlitePreferencesTest, ReadOnlyStoreReadsButRefusesWrites) {
    {
        SqlitePreferences prefs(folder);
        ASSERT_TRUE(prefs.SetString("UserData", "kept"));
    }
    SqlitePreferences readOnly(folder, {.readOnly = true});
    EXPECT_EQ(readOnly.GetString("UserData"), "kept");
    // Starts as true so that the check below passes only if the call really returned false.
    bool written = true;
    EXPECT_NO_THROW(written = readOnly.SetString("UserData", "changed"));
    EXPECT_FALSE(written);
    // SQLite's own message says "readonly", and the store must add the key that was being written.
    EXPECT_NE(readOnly.LastError().find("readonly"), std::string::npos) << readOnly.LastError();
    EXPECT_NE(readOnly.LastError().find("UserData"), std::string::npos) << readOnly.LastError();
    EXPECT_FALSE(readOnly.SetInt("sound", 1));
    EXPECT_FALSE(readOnly.DeleteAll());
    EXPECT_EQ(readOnly.GetString("UserData"), "kept");
}

TEST_F(SqlitePreferencesTest, WriteWhileAnotherProcessHoldsTheLockFailsThenRecovers) {
    // With no busy timeout the blocked write fails at once instead of waiting for the other
    // connection.
    SqlitePreferences prefs(folder, {.busyTimeoutMs = 0});
    ASSERT_TRUE(prefs.SetString("UserData", "v1"));
    OtherConnection other(file);
    // BEGIN IMMEDIATE takes the write lock without changing anything, so the store can still read
    // v1 while its write is refused.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(prefs.SetString("UserData", "v2"));
    EXPECT_NE(prefs.LastError().find("locked"), std::string::npos) << prefs.LastError();
    EXPECT_EQ(prefs.GetString("UserData"), "v1");
    other.Exec("ROLLBACK");
    EXPECT_TRUE(prefs.SetString("UserData", "v2")) << prefs.LastError();
    // A successful write clears the message that the failed one left behind.
    EXPECT_TRUE(prefs.LastError().empty());
    EXPECT_EQ(prefs.GetString("UserData"), "v2");
}

TEST_F(SqlitePreferencesTest, WriteOnAFullDiskFailsKeepsTheOldValueAndRecovers) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web runtime has no file size limit (setrlimit) to stand in for a full disk";
#endif
    SqlitePreferences prefs(folder);
    ASSERT_TRUE(prefs.SetString("UserData", "small"));
    const std::string big(300 * 1024, 'B');
    {
        // The 300 KB value cannot fit in a file capped at 64 KB, while the small value written
        // earlier can. The cap ends with this block, before the retry.
        FileSizeCap cap(64 * 1024);
        bool written = true;
        EXPECT_NO_THROW(written = prefs.SetString("UserData", big));
        EXPECT_FALSE(written);
        EXPECT_FALSE(prefs.LastError().empty());
        EXPECT_EQ(prefs.GetString("UserData"), "small");
    }
    // The same store object is used again, so the failed write must not have left it stuck in a
    // transaction.
    EXPECT_TRUE(prefs.SetString("UserData", big)) << prefs.LastError();
    SqlitePreferences reopened(folder);
    EXPECT_EQ(reopened.GetString("UserData"), big);
}

}  // namespace
