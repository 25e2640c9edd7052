#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/SqlitePreferences.h"
#include "game/core/BigInteger.h"
#include "game/play/PlayController.h"
#include "game/state/DataManager.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::DataManager;
using tarvolintest::GameHarness;
using UserData = DataManager::UserData;

constexpr long long kMegabyte = 1024 * 1024;

// A disk of its own for the data folder: a small tmpfs, so that filling it touches nothing else
// and its free space is exact. A filler file takes whatever the test wants taken.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path where, long long bytes) : where_(std::move(where)) {
        std::filesystem::create_directories(where_);
#ifdef __EMSCRIPTEN__
        static_cast<void>(bytes);
        why_ = "the web runtime mounts no file systems";
        return;
#else
        const std::string size = "size=" + std::to_string(bytes);
        if (mount("tmpfs", where_.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            why_ = std::strerror(errno);
            return;
        }
#endif
        mounted_ = true;
        filler_ = open((where_ / "filler").c_str(), O_RDWR | O_CREAT, 0600);
    }
    ~SmallDisk() {
        if (filler_ >= 0) close(filler_);
#ifndef __EMSCRIPTEN__
        if (mounted_) umount2(where_.c_str(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_ && filler_ >= 0; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return where_; }

    long long Free() const {
        struct statvfs disk {};
        if (statvfs(where_.c_str(), &disk) != 0) return -1;
        return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
    }
    // Grows or shrinks the filler until `bytes` are left free; true when that worked out.
    bool LeaveFree(long long bytes) {
        struct stat filler {};
        if (fstat(filler_, &filler) != 0) return false;
        const long long target = filler.st_size + Free() - bytes;
        if (target < 0) return false;
        if (target <= filler.st_size) {
            if (ftruncate(filler_, target) != 0) return false;
        } else if (posix_fallocate(filler_, 0, target) != 0) {
            return false;
        }
        return Free() == bytes;
    }

private:
    std::filesystem::path where_;
    std::string why_;
    bool mounted_ = false;
    int filler_ = -1;
};

// One run of the game on the data folder of the small disk: its own store, opened at the start
// of the run and closed at its end, as the program does.
class GameRunOnDisk {
public:
    explicit GameRunOnDisk(const std::filesystem::path& folder)
        : store_(std::make_unique<engine::SqlitePreferences>(folder)) {
        game_.UseStore(store_.get());
        game_.SetDataFolder(folder);
        game_.Boot();
        // Past the logo to the play field, where the periodic save runs.
        for (int frame = 0; frame < 400 && !tarvolin::PlayController::instance().isPlaying();
             ++frame)
            game_.Frames(1);
    }
    ~GameRunOnDisk() {
        game_.Quit();
        store_.reset();
    }
    GameRunOnDisk(const GameRunOnDisk&) = delete;
    GameRunOnDisk& operator=(const GameRunOnDisk&) = delete;

    GameHarness& game() { return game_; }
    UserData& record() { return DataManager::instance().userData(); }
    bool noticeShown() { return game_.canvas().Find({"GameView", "ImageSaveFailed"}).activeSelf(); }
    // Whether the store holds the steel the player has now.
    bool Landed() {
        const std::string stored = store_->GetString(UserData::kKey);
        if (stored.empty()) return false;
        const UserData saved = UserData::Codec::FromGraph(tarvolin::RecordText::Decode(stored));
        return saved.steel == record().steel;
    }

    // Plays `windows` stretches of 5.5 s, each of which holds at least one periodic save, with
    // new steel earned at the start of each. Returns the number of the first stretch whose saves
    // did not keep that steel, or 0 when every one did; the notice is never to show meanwhile.
    int FirstMissedSave(int windows, const BigInteger& earned, bool& noticeShown) {
        for (int window = 1; window <= windows; ++window) {
            record().AddSteel(earned, false);
            game_.Seconds(5.5);
            noticeShown = noticeShown || this->noticeShown();
            if (!Landed()) return window;
        }
        return 0;
    }

private:
    std::unique_ptr<engine::SqlitePreferences> store_;
    GameHarness game_;
};

// Ten to the power `zeros`: steel that makes the player record that many digits long.
BigInteger Huge(int zeros) {
    return BigInteger("1" + std::string(static_cast<size_t>(zeros), '0'));
}

class SaveOnFullDisk : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        disk_ = std::make_unique<SmallDisk>(temp_ / "disk", 24 * kMegabyte);
        if (!disk_->mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs to fill (" << disk_->why()
                         << "); this needs root or the mount capability";
        // A played store: the tutorial done and two minutes of tapping.
        GameRunOnDisk first(folder());
        DataManager::instance().tutoData().SetNextTutorial();
        first.game().Quit();
        first.game().Boot();
        for (int frame = 0; frame < 120 * 40; ++frame) {
            if (frame % 5 == 0) first.game().Tap({360, 700});
            first.game().Frames(1);
        }
        ASSERT_FALSE(first.noticeShown());
    }
    void TearDown() override { disk_.reset(); }

    std::filesystem::path folder() const { return disk_->path() / "data"; }

    TempFolder temp_;
    std::unique_ptr<SmallDisk> disk_;
};

// With a little room left, every save lands for as long as the game is played: the store needs
// its own size and one save, not a log that grows for minutes. When even that room is gone the
// player is told, and saving comes back by itself once there is room again, in the same run and
// in a run started on a folder that an earlier run left full.
TEST_P(SaveOnFullDisk, EverySaveThatFitsLandsAndSavingComesBackWithRoom) {
    const long long free = GetParam() * kMegabyte;
    ASSERT_TRUE(disk_->LeaveFree(free)) << disk_->Free();
    {
        GameRunOnDisk run(folder());
        bool notice = false;
        // An hour of five-second saves.
        EXPECT_EQ(run.FirstMissedSave(655, BigInteger(int32_t{7}), notice), 0)
            << "free left: " << disk_->Free() << " bytes";
        EXPECT_FALSE(notice);
        EXPECT_FALSE(run.game().Logged("Could not save \"UserData\""));

        // No room at all: saves that do not grow still land, in the room the store holds.
        ASSERT_TRUE(disk_->LeaveFree(0));
        EXPECT_EQ(run.FirstMissedSave(24, BigInteger(int32_t{7}), notice), 0);
        EXPECT_FALSE(notice);

        // And a record grown past that room: the save fails and the player sees it.
        run.record().AddSteel(Huge(300'000), false);
        run.game().Seconds(11);
        EXPECT_FALSE(run.Landed());
        EXPECT_TRUE(run.noticeShown());
        EXPECT_TRUE(run.game().Logged("Could not save \"UserData\""));

        ASSERT_TRUE(disk_->LeaveFree(free));
        run.game().Seconds(5.5);
        EXPECT_TRUE(run.Landed()) << "saving comes back in the same run";
        EXPECT_FALSE(run.noticeShown());

        // The run ends on a full disk, with its saves and its quit save failing.
        ASSERT_TRUE(disk_->LeaveFree(0));
        run.record().AddSteel(Huge(450'000), false);
        run.game().Seconds(11);
        EXPECT_FALSE(run.Landed());
        EXPECT_TRUE(run.noticeShown());
    }
    ASSERT_TRUE(disk_->LeaveFree(free));
    GameRunOnDisk next(folder());
    bool notice = false;
    EXPECT_EQ(next.FirstMissedSave(6, BigInteger(int32_t{7}), notice), 0)
        << "a new run on a folder left full saves again";
    EXPECT_FALSE(notice);
}

INSTANTIATE_TEST_SUITE_P(FreeSpace, SaveOnFullDisk, ::testing::Values(1, 2, 4, 6),
                         [](const auto& info) { return std::to_string(info.param) + "MB"; });

}  // namespace
