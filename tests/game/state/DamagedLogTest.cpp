// A played store whose write-ahead log was damaged on the disk: the game opens the newest save
// that reads and keeps the damaged log aside, and when the copies file holds a newer copy of the
// player record the notice names it, so the newest progress is open or can be brought back. A
// clean log, such as a killed game leaves, raises nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/components/Text.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Node.h"
#include "game/state/DataManager.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"
#include "game/state/UserDataCodec.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferences;
using tarvolin::DataManager;
using tarvolin::RecordCopies;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Be32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Where the log's last commit frame starts, by the test's own walk of the frames.
std::size_t LastCommitFrame(const std::string& log) {
    const std::size_t frameSize = 24 + Be32(log, 8);
    std::size_t last = 0;
    for (std::size_t at = 32; at + frameSize <= log.size(); at += frameSize) {
        if (Be32(log, at + 8) != Be32(log, 16) || Be32(log, at + 12) != Be32(log, 20)) break;
        if (Be32(log, at + 4) != 0) last = at;
    }
    return last;
}

std::string Touches(const std::string& userDataText) {
    try {
        return tarvolin::UserDataCodec::FromGraph(tarvolin::RecordText::Decode(userDataText))
            .touchCount.ToString();
    } catch (const std::exception&) {
        return "";
    }
}

struct LogDamage {
    const char* name;
    std::function<void(std::string& log)> apply;  // null: the log as the killed game left it
    bool damaged;
};

void PrintTo(const LogDamage& d, std::ostream* out) { *out << d.name; }

class DamagedLog : public ::testing::TestWithParam<LogDamage> {
protected:
    void Boot(const fs::path& folder) {
        store = std::make_unique<SqlitePreferences>(folder);
        game.UseStore(store.get());
        game.SetDataFolder(folder);
        game.Boot();
        // The copies taken while booting are dated by the system's clock: the test's own starts
        // no earlier, so a minute of it is a minute since them however long the boot took.
        now = std::max(now, RecordCopies::SystemNow());
        DataManager::instance().SetCopiesClock([this] { return now; });
    }
    // A minute of the copies' clock with taps and the periodic save, which rolls a copy.
    void PlayAMinute() {
        now += 60;
        for (int tap = 0; tap < 10; ++tap) {
            game.Tap({360, 700});
            game.Frames(4);
        }
        game.Seconds(5);
    }
    void Click(engine::Node& control) {
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    // A new player through the logo and the tutorial's four pages.
    void PlayTheTutorial() {
        game.Frames(62);
        FinishTheTutorial();
    }
    void FinishTheTutorial() {
        engine::Node& view = game.canvas().Find("TutorialView");
        ASSERT_TRUE(view.activeInHierarchy());
        Click(view.Find({"Tuto (0)", "ButtonTouch"}));
        for (int page = 0; page < 4; ++page)
            Click(view.Find({"Tuto (" + std::to_string(page) + ")", "ButtonNext"}));
        game.Frames(1);
        ASSERT_TRUE(game.canvas().Find("GameView").activeInHierarchy());
    }
    std::string NoticeText(const char* part) {
        engine::Node* notice = game.canvas().Find("GameView").TryFind("ImageSaveUnreadable");
        if (notice == nullptr || !notice->activeInHierarchy()) return "";
        return notice->Find(part).RequireComponent<engine::Text>().text();
    }

    TempFolder played;
    TempFolder left;
    tarvolintest::GameHarness game;
    std::unique_ptr<SqlitePreferences> store;
    std::int64_t now = RecordCopies::SystemNow();
};

TEST_P(DamagedLog, TheNewestProgressIsOpenOrNamedInTheNoticeAndTheLog) {
    const LogDamage& d = GetParam();
    Boot(played.path());
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    const std::string wal = std::string(SqlitePreferences::kFileName) + "-wal";
    // Played until the log holds the newest save of the player record: the store file alone
    // is older. The folder is then taken as a killed game leaves it.
    std::string touches;
    for (int minute = 0; minute < 30; ++minute) {
        PlayAMinute();
        touches = DataManager::instance().userData().touchCount.ToString();
        for (const auto& name :
             {std::string(SqlitePreferences::kFileName), wal, std::string("copies.sqlite3"),
              std::string("copies.sqlite3-wal")}) {
            if (fs::exists(played / name))
                fs::copy_file(played / name, left / name, fs::copy_options::overwrite_existing);
        }
        TempFolder alone;
        fs::copy_file(left / SqlitePreferences::kFileName, alone / SqlitePreferences::kFileName);
        if (Touches(SqlitePreferences(alone.path()).GetString("UserData")) != touches) break;
    }
    ASSERT_NE(touches, "0");
    game.Quit();
    std::string log = ReadFile(left / wal);
    ASSERT_GT(LastCommitFrame(log), 0u);
    if (d.apply) {
        d.apply(log);
        std::ofstream(left / wal, std::ios::binary | std::ios::trunc) << log;
    }

    Boot(left.path());
    game.Frames(62);
    // With the whole log lost the tutorial's end is lost too; the game screen comes after it.
    if (engine::Node* tutorial = game.canvas().TryFind("TutorialView");
        tutorial != nullptr && tutorial->activeInHierarchy()) {
        ASSERT_NO_FATAL_FAILURE(FinishTheTutorial());
    }
    const bool aside = fs::exists(left / (wal + ".damaged-1"));
    EXPECT_EQ(aside, d.damaged);
    EXPECT_EQ(!NoticeText("Text").empty(), d.damaged) << NoticeText("Text");
    EXPECT_EQ(game.Logged("tarvolin-records backups"), d.damaged);
    const std::string open = DataManager::instance().userData().touchCount.ToString();
    if (!d.damaged) {
        EXPECT_EQ(open, touches);
        return;
    }
    EXPECT_EQ(NoticeText("Text"), "저장 로그가 손상되어 마지막으로 읽히는 기록을 열었습니다");
    if (open == touches) return;
    // Older than what was saved: the copy the notice names holds the newest progress.
    const std::string restore = NoticeText("TextRestore");
    const std::string command = "tarvolin-records restore ";
    const auto at = restore.find(command);
    ASSERT_NE(at, std::string::npos) << restore;
    const std::size_t start = at + command.size();
    const std::string id =
        restore.substr(start, restore.find_first_not_of("0123456789", start) - start);
    EXPECT_TRUE(game.Logged(command + id));
    const auto copy = RecordCopies(*store).Get(id);
    ASSERT_TRUE(copy) << id;
    EXPECT_EQ(copy->cause, "newer than the store");
    EXPECT_EQ(Touches(copy->text), touches);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, DamagedLog,
    ::testing::Values(
        LogDamage{"ByteFlippedInTheLastFramesPage",
                  [](std::string& log) { log[LastCommitFrame(log) + 24 + 200] ^= 0x10; }, true},
        LogDamage{
            "TruncatedMidFrame",
            [](std::string& log) { log.resize(LastCommitFrame(log) + (24 + Be32(log, 8)) / 2); },
            true},
        LogDamage{"ByteFlippedInTheFirstFrame", [](std::string& log) { log[32 + 24 + 9] ^= 0x01; },
                  true},
        LogDamage{"CleanLogOfAKilledGame", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
