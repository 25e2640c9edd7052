#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "engine/platform/DataFolderLock.h"
#include "support/TempFolder.h"

namespace {

const std::string kGame = TARVOLIN_BINARY_DIR "/tarvolin";
const std::string kRecords = TARVOLIN_BINARY_DIR "/tarvolin-records";

bool Says(const e2e::CommandResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kRecords)) << "build tarvolin-records first";
        const auto first = Game({"--frames", "400", "--taps-per-second", "8"});
        ASSERT_EQ(first.exitCode, 0) << first.output;
    }
    e2e::CommandResult Game(std::vector<std::string> args) {
        std::vector<std::string> argv = {kGame, "--headless", "--data-dir", folder.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return e2e::Run(argv, {}, 60);
    }
    e2e::CommandResult Records(std::vector<std::string> args) {
        std::vector<std::string> argv = {kRecords, "--data-dir", folder.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return e2e::Run(argv, {}, 60);
    }
    TempFolder temp;
    std::filesystem::path folder = temp / "data";
};

// A game that has quit leaves every store file whole by itself, its write-ahead log folded in:
// a player who backs up the folder's files alone keeps the quit save.
TEST_F(SaveSafety, AQuitLeavesNoWriteAheadLogBesideTheStores) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with("-wal") || name.ends_with("-shm")) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "copies.sqlite3"));
}

// While a game holds the folder (here the test holds its lock, as a running game does), a second
// game and every changing command are refused; looking still works.
TEST_F(SaveSafety, ASecondCopyAndChangesWaitForTheRunningGame) {
    const std::string steel = Records({"value", "UserData.steel"}).output;
    std::optional<engine::DataFolderLock> running;
    running.emplace(folder);
    const auto second = Game({"--frames", "20"});
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_TRUE(Says(second, "is in use by a running Tarvolin")) << second.output;
    for (const std::vector<std::string>& change : {std::vector<std::string>{"set", "note", "x"},
                                                   {"edit", "UserData.steel", "1"},
                                                   {"restore", "1"},
                                                   {"import", (temp / "none.json").string()}}) {
        const auto refused = Records(change);
        EXPECT_EQ(refused.exitCode, 1) << change[0] << ": " << refused.output;
        EXPECT_TRUE(Says(refused, "is in use by a running Tarvolin")) << refused.output;
    }
    for (const std::vector<std::string>& look :
         {std::vector<std::string>{"dump"}, {"backups"}, {"value", "UserData.steel"}}) {
        EXPECT_EQ(Records(look).exitCode, 0) << look[0];
    }
    EXPECT_EQ(Records({"value", "UserData.steel"}).output, steel) << "nothing was changed";

    running.reset();
    EXPECT_EQ(Records({"set", "note", "x"}).exitCode, 0);
    EXPECT_EQ(Game({"--frames", "20"}).exitCode, 0);
}

// A dying disk damages the store file: the copies file beside it still lists the copies, one
// restore makes a new store with the record back, and the game plays on with it.
TEST_F(SaveSafety, ADamagedStoreIsRebuiltFromTheCopiesFile) {
    // A kept copy with a value to recognise: the record an import replaces.
    const std::string exported = (temp / "before.json").string();
    ASSERT_EQ(Records({"export", exported}).exitCode, 0);
    ASSERT_EQ(Records({"edit", "UserData.steel", "424242"}).exitCode, 0);
    ASSERT_EQ(Records({"import", exported}).exitCode, 0);
    std::string id;
    std::istringstream lines(Records({"backups"}).output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\timport\tsteel 424242\t") != std::string::npos)
            id = line.substr(0, line.find('\t'));
    ASSERT_FALSE(id.empty()) << Records({"backups"}).output;

    const auto store = folder / "prefs.sqlite3";
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"truncated to nothing", [&] { std::filesystem::resize_file(store, 0); }},
        {"cut in half",
         [&] { std::filesystem::resize_file(store, std::filesystem::file_size(store) / 2); }},
        {"header overwritten",
         [&] {
             std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
             file.write(std::string(100, '\x5a').data(), 100);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        damage();
        const auto listed = Records({"backups"});
        EXPECT_EQ(listed.exitCode, 0) << listed.output;
        EXPECT_TRUE(Says(listed, id + "\t")) << listed.output;
        EXPECT_TRUE(Says(listed, "steel 424242")) << listed.output;
        const auto restored = Records({"restore", id});
        ASSERT_EQ(restored.exitCode, 0) << restored.output;
        EXPECT_EQ(Records({"value", "UserData.steel"}).output, "424242\n");
        EXPECT_EQ(Records({"value", "TutorialData"}).exitCode, 0) << "rebuilt from its copy";
        const auto played = Game({"--frames", "20"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const auto after = Records({"value", "UserData.steel"});
        ASSERT_EQ(after.exitCode, 0) << after.output;
        EXPECT_GE(std::stoll(after.output), 424242) << "the game started with the restored record";
    }
}

// A full disk (a cap on file sizes, with the kernel's signal for it ignored as a shell can do)
// makes the quit save fail: the run says so and fails, and the store is still sound after it.
TEST_F(SaveSafety, AQuitSaveThatFailsOnAFullDiskFailsTheRun) {
    // A record larger than the cap: saving it needs pages past what the cap lets be written, so
    // its saves stop landing, the quit save among them, however little room the log asks for.
    const auto grown = Records({"edit", "UserData.touchCount", "1" + std::string(60000, '0')});
    ASSERT_EQ(grown.exitCode, 0) << grown.output;
    const std::string before = Records({"value", "UserData.steel"}).output;
    const std::string script =
        "trap '' XFSZ; ulimit -f 40; exec \"$0\" --headless --data-dir \"$1\" "
        "--frames 20000 --taps-per-second 8";
    const auto full = e2e::Run({"/bin/bash", "-c", script, kGame, folder.string()}, {}, 60);
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_TRUE(Says(full, "could not save its progress")) << full.output;

    const auto after = Records({"value", "UserData.steel"});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_FALSE(after.output.empty());
    EXPECT_EQ(Game({"--frames", "400", "--taps-per-second", "8"}).exitCode, 0);
    const auto again = Records({"value", "UserData.steel"});
    EXPECT_NE(again.output, before) << "saving works again: " << again.output;
}

}  // namespace
