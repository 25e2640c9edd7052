#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/SqlitePreferences.h"
#include "support/FileSizeCap.h"
#include "support/TempFolder.h"

namespace {

using engine::Preferences;
using engine::SqlitePreferences;

// A save of about 40 KB whose every byte differs from the save before, so each write rewrites
// every page of the value.
std::string Save(int number) {
    std::string text(40 * 1024, ' ');
    std::uint32_t bits = 2166136261u ^ static_cast<std::uint32_t>(number);
    for (char& c : text) {
        bits = bits * 1664525u + 1013904223u;
        c = static_cast<char>('A' + (bits >> 24) % 26);
    }
    return text;
}

class SqliteLog : public ::testing::Test {
protected:
    std::uintmax_t LogSize() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
        return ec ? 0 : size;
    }

    TempFolder temp;
    std::filesystem::path folder = temp / "data";
    std::filesystem::path file = folder / SqlitePreferences::kFileName;
};

// However long the game plays, the write-ahead log holds about one save: every way of writing
// folds the log back into the store once a few pages have gathered, so the store never needs
// much more room than its own size and one save.
TEST_F(SqliteLog, TheLogStaysAboutOneSaveLongOnEveryWayOfWriting) {
    struct Way {
        const char* name;
        std::function<bool(SqlitePreferences&, const std::string&)> write;
    };
    const std::vector<Way> ways = {
        {"one write",
         [](SqlitePreferences& s, const std::string& v) { return s.SetString("UserData", v); }},
        {"a batch",
         [](SqlitePreferences& s, const std::string& v) {
             Preferences::Batch save(&s);
             return s.SetString("UserData", v) && s.SetInt("scores", 1) && save.Commit();
         }},
        {"all at once",
         [](SqlitePreferences& s, const std::string& v) {
             return s.WriteAll({{"UserData", v}, {"scores", 2}});
         }},
    };
    // The pages allowed to gather, then a save with its table pages, the store's header and
    // SQLite's frame headers.
    const std::uintmax_t aboutOneSave =
        SqlitePreferences::kFoldAfterPages * 4096 + 2 * Save(0).size();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(folder);
        SqlitePreferences prefs(folder);
        std::uintmax_t longest = 0;
        // Far more than SQLite's own 1,000 pages between checkpoints would allow.
        for (int n = 1; n <= 300; ++n) {
            ASSERT_TRUE(way.write(prefs, Save(n))) << "write " << n << ": " << prefs.LastError();
            longest = std::max(longest, LogSize());
        }
        EXPECT_LE(longest, aboutOneSave);
        EXPECT_TRUE(prefs.GetString("UserData") == Save(300)) << "the last save is stored";
    }
}

// An earlier run that never folded its log in (killed, or stopped by a full disk) leaves a long
// log behind. The next run folds it into the store before it writes, so its saves reuse the
// log's room instead of needing more.
TEST_F(SqliteLog, ALogLeftLongByAnEarlierRunIsFoldedInBeforeTheNextSave) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web runtime has no file size limit (setrlimit) to stand in for a full disk";
#endif
    { ASSERT_TRUE(SqlitePreferences(folder).SetString("UserData", Save(0))); }
    {
        sqlite3* earlier = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &earlier), SQLITE_OK);
        sqlite3_db_config(earlier, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(earlier, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(earlier, "UPDATE prefs SET value = ?1 WHERE key = 'UserData'",
                                     -1, &update, nullptr),
                  SQLITE_OK);
        for (int n = 1; n <= 40; ++n) {
            const std::string save = Save(n);
            sqlite3_bind_text(update, 1, save.data(), static_cast<int>(save.size()), SQLITE_STATIC);
            EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_close(earlier);
    }
    const std::uintmax_t left = LogSize();
    ASSERT_GT(left, 40 * Save(0).size()) << "the earlier run's commits are all in its log";

    // No file may grow past the log as it was left: the log itself has no room to grow.
    FileSizeCap noRoom(left);
    SqlitePreferences prefs(folder);
    EXPECT_TRUE(prefs.GetString("UserData") == Save(40)) << "the earlier run's last commit";
    for (int n = 41; n <= 45; ++n)
        EXPECT_TRUE(prefs.SetString("UserData", Save(n)))
            << "save " << n << ": " << prefs.LastError();
    EXPECT_TRUE(prefs.GetString("UserData") == Save(45)) << "the last save is stored";
    EXPECT_LE(LogSize(), left);
}

// A save that fails for want of room to make the log longer folds the log in, so the same
// save tried again starts the log over in the room it already has and goes through, although
// the disk has no more room than before.
TEST_F(SqliteLog, ASaveRefusedForWantOfLogRoomGoesThroughWhenTriedAgain) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web runtime has no file size limit (setrlimit) to stand in for a full disk";
#endif
    { ASSERT_TRUE(SqlitePreferences(folder).SetString("UserData", Save(0))); }
    SqlitePreferences prefs(folder);
    ASSERT_TRUE(prefs.SetString("UserData", Save(1))) << prefs.LastError();
    ASSERT_GT(LogSize(), Save(1).size()) << "the last save is in the log";

    // Neither file may grow: the store file holds every page, the log holds one save.
    FileSizeCap noRoom(std::max<std::uintmax_t>(LogSize(), std::filesystem::file_size(file)));
    bool saved = false;
    int tries = 0;
    while (!saved && tries < 3) {
        ++tries;
        saved = prefs.SetString("UserData", Save(2));
    }
    EXPECT_TRUE(saved) << prefs.LastError();
    EXPECT_LE(tries, 2) << "the try after the refusal goes through";
    EXPECT_TRUE(prefs.GetString("UserData") == Save(2)) << "the save is stored";
}

}  // namespace
