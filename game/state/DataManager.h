#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/BigInteger.h"
#include "game/core/Singleton.h"
#include "game/state/LeaderboardSink.h"
#include "game/state/Notification.h"

namespace engine {
class Log;
class Preferences;
class Random;
class SqlitePreferences;
}  // namespace engine

namespace tarvolin {

class RecordStore;

// Owns the three stored records and the change notifications of the player record. Waking up
// loads (or creates) the records and checks the version record against the running version.
class DataManager : public Singleton<DataManager> {
public:
    static constexpr const char* kTypeName = "DataManager";

    class UserData;
    class VersionData;
    class TutorialData;

    // What loading needs from the platform; Awake takes it from the scene's runtime.
    struct Environment {
        engine::Preferences* preferences = nullptr;
        engine::Log* log = nullptr;
        bool developmentEnvironment = false;
        std::string applicationVersion;
        // The game's seedable source, from which the player record draws the looks it grants.
        engine::Random* random = nullptr;
        // Wall-clock seconds since 1970 that date the copies of the records; empty for the
        // system clock.
        std::function<std::int64_t()> now{};
        // The copies file beside the store; null keeps the copies in the store only.
        engine::Preferences* copies = nullptr;
    };

    DataManager();
    // A copy is a service object that has not loaded anything yet.
    DataManager(const DataManager& other);
    ~DataManager() override;

    void Awake() override;

    // Loads the three records and runs the version check. An unreadable record is logged as
    // "Data parsing error." and kept as a dated copy first; in the development environment
    // every record is then kept and the store cleared (its copies stay) and every record made
    // fresh, on a device only that record starts fresh. When a copy cannot be stored, or the
    // store cannot be read at all, nothing is changed and this throws std::runtime_error with
    // a message for the player: the game must not run on a record it could not secure. A record
    // missing from the store while the copies file holds a copy of it is kept first (a lost
    // store), so the fresh record cannot roll over it. For the same reason a record that starts
    // fresh because it cannot be read has its newest copy that still reads kept first.
    void LoadRecords(const Environment& environment);
    // A record that could not be read, or was lost with the store, and started fresh in this
    // run; the game screen tells the player how to bring it back.
    struct FreshStart {
        std::string record;
        // The kept copy of its last good state; nothing when no copy of it reads.
        std::optional<std::string> lastGoodCopy;
        // Not fresh: the store's write-ahead log was damaged and the record opened at the last
        // commit that reads; lastGoodCopy then names a copy that differs from it, likely newer.
        bool damagedLog = false;
    };
    const std::vector<FreshStart>& freshStarts() const { return freshStarts_; }
    bool loaded() const { return _userData != nullptr; }
    // Closes the copies file, which folds its write-ahead log back into it, for a process that
    // ends without taking its scene down; later copies go to the store only.
    void CloseCopiesFile();
    // Dates the copies of the records from now on by `now` (empty: the system clock), so a test
    // can age the rolling copies without waiting.
    void SetCopiesClock(std::function<std::int64_t()> now);
    // Whether saves are failing now (a full disk, a read-only folder).
    bool savesFailing() const;
    // Runs `work` with every save it makes in one commit; false when that commit failed, and
    // its saves then count as failing like any failed save.
    bool SaveInOneCommit(const std::function<void()>& work);

    UserData& userData() const;
    TutorialData& tutoData() const;
    VersionData& versionData() const;

    void OnChangedSteelCount(const BigInteger& point) { steelCountListener.Invoke(point); }
    void OnChangedSteelMaxCount(const BigInteger& point) { steelMaxCountListener.Invoke(point); }
    void OnChangedTouchCount(const BigInteger& point) { touchCountListener.Invoke(point); }
    void OnChangedItemCount(int32_t num, const BigInteger& point) {
        itemCountListener.Invoke(num, point);
    }
    void OnChangedItemUseCount(const BigInteger& point) { itemUseCountListener.Invoke(point); }

    Notification<const BigInteger&> steelCountListener;
    Notification<const BigInteger&> steelMaxCountListener;
    Notification<const BigInteger&> touchCountListener;
    Notification<int32_t, const BigInteger&> itemCountListener;
    Notification<const BigInteger&> itemUseCountListener;
    // True when saves start failing, false when a save works again (the game screen's notice).
    Notification<bool> saveFailureListener;

    // The games service the player record posts to; null restores the silent default.
    void SetLeaderboardSink(LeaderboardSink* sink) { sink_ = sink != nullptr ? sink : &silent_; }
    LeaderboardSink& leaderboardSink() const { return *sink_; }

    // How the achievements screen learns of new points (index, points); set by the screens.
    void SetAchievementsContentRefresher(std::function<void(int32_t, int32_t)> refresher) {
        refreshAchievementsContent_ = std::move(refresher);
    }
    void RefreshAchievementsContent(int32_t idx, int32_t point) const {
        if (refreshAchievementsContent_) refreshAchievementsContent_(idx, point);
    }

    static constexpr const char* kParsingError = "Data parsing error.";

private:
    void LoadAll();
    void LoadEachOnItsOwn();
    template <class T, class... FreshArgs>
    std::unique_ptr<T> LoadGuarded(FreshArgs&&... freshArgs);
    void Adopt();
    void KeepEveryRecord(const char* cause);
    void KeepLostRecords();
    void KeepCopiesOfADamagedLog();
    template <class T>
    void KeepIfNewerThanTheStore();
    template <class T>
    void KeepIfLost();
    template <class T>
    std::optional<std::string> KeepNewestReadable(const char* cause);
    [[noreturn]] void Stop(const std::string& why);

    Environment environment_;
    // Opened by Awake in the runtime's data folder.
    std::unique_ptr<engine::SqlitePreferences> copiesFile_;
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<UserData> _userData;
    std::unique_ptr<VersionData> _versionData;
    std::unique_ptr<TutorialData> _tutoData;
    std::vector<FreshStart> freshStarts_;

    NullLeaderboardSink silent_;
    LeaderboardSink* sink_ = &silent_;
    std::function<void(int32_t, int32_t)> refreshAchievementsContent_;
};

}  // namespace tarvolin
