#pragma once

#include <filesystem>
#include <mutex>

#include "service/SqliteDb.h"
#include "service/Storage.h"

namespace service {

// The storage in one SQLite file in write-ahead-log mode. The service's threads share one
// connection under a lock: SQLite takes one writer at a time anyway, and every call is short.
class SqliteStorage final : public Storage {
public:
    static constexpr const char* kFileName = "tarvolin-service.sqlite3";
    // How many versions of an account's save stay readable.
    static constexpr int kKeptSaveVersions = 5;

    // Opens (or creates) the database in `folder` and brings its schema up to date.
    explicit SqliteStorage(const std::filesystem::path& folder);

    SignIn SignInDevice(const DeviceKey& device, const NewAccount& account,
                        const NewSession& session, std::int64_t now) override;
    void AddLinkCode(const std::string& accountId, const std::string& codeHash,
                     std::int64_t expiresAt) override;
    LinkSignIn SignInWithLinkCode(const std::string& codeHash, const DeviceKey& device,
                                  const NewSession& session, std::int64_t now) override;
    std::optional<Session> FindSession(const std::string& tokenHash) override;

    std::optional<std::string> AccountName(const std::string& accountId) override;
    void SetAccountName(const std::string& accountId, const std::string& name) override;

    std::optional<StoredSave> LatestSave(const std::string& accountId) override;
    SaveResult PutSave(const std::string& accountId, const SaveWrite& save,
                       std::int64_t now) override;

    ScoreResult PostScore(Board board, const std::string& accountId, const std::string& score,
                          std::int64_t now) override;
    BoardPage Leaderboard(Board board, const std::string& accountId, int limit,
                          bool around) override;

    bool UnlockAchievement(const std::string& accountId, const std::string& id,
                           std::int64_t now) override;
    std::vector<Achievement> Achievements(const std::string& accountId) override;

    void AddEvents(const std::string& accountId, const std::vector<Event>& events,
                   std::int64_t now) override;
    std::vector<StoredEvent> EventsSince(std::int64_t since) override;

private:
    std::optional<StoredSave> LatestSaveLocked(const std::string& accountId);
    void OpenSession(const std::string& accountId, const NewSession& session, std::int64_t now);
    // Raises the account's best on `board` to `score` when it is higher; no lock, no transaction.
    void KeepBest(Board board, const std::string& accountId, const std::string& score,
                  std::int64_t now);
    std::int64_t RankOf(Board board, const std::string& score);

    std::mutex mutex_;
    SqliteDb db_;
};

}  // namespace service
