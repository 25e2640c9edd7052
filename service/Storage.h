#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// The two leaderboards the game posts to.
enum class Board { Touch, SteelMax };
// The game's own id of a board, and the board of an id (nothing for an unknown id).
std::string_view BoardId(Board board);
std::optional<Board> BoardFromId(std::string_view id);

// A device's sign-in key: its id and the hash of its secret (the secret itself is never kept).
struct DeviceKey {
    std::string deviceId;
    std::string secretHash;
};
struct NewAccount {
    std::string accountId;
    std::string name;
};
// A session to open: the hash of its token and when it stops being valid (Unix seconds).
struct NewSession {
    std::string tokenHash;
    std::int64_t expiresAt = 0;
};

enum class SignInOutcome { SignedIn, Created, WrongSecret };
struct SignIn {
    SignInOutcome outcome = SignInOutcome::WrongSecret;
    std::string accountId;
};

enum class LinkOutcome { SignedIn, UnknownCode, UsedCode, ExpiredCode, WrongSecret };
struct LinkSignIn {
    LinkOutcome outcome = LinkOutcome::UnknownCode;
    std::string accountId;
};

struct Session {
    std::string accountId;
    std::int64_t expiresAt = 0;
};

// The three record texts exactly as the game's store holds them.
struct SaveRecords {
    std::string userData;
    std::string versionData;
    std::string tutorialData;
};
// What a save holds, read from its decoded player record when it was accepted.
struct SaveSummary {
    std::string steel;
    std::string touches;
    std::string steelMax;
    std::uint64_t playTime = 0;
    std::int64_t savedAt = 0;
};
struct StoredSave {
    std::int64_t version = 0;
    SaveRecords records;
    SaveSummary summary;
};
// A save to write over version `replaces` (nothing: the account's first save).
struct SaveWrite {
    std::optional<std::int64_t> replaces;
    SaveRecords records;
    SaveSummary summary;
};
// Written: `version` is the new one. Not written: the save in place, if any, in `current`.
struct SaveResult {
    bool written = false;
    std::int64_t version = 0;
    std::optional<StoredSave> current;
};

enum class ScoreOutcome { Kept, AboveSave };
struct ScoreResult {
    ScoreOutcome outcome = ScoreOutcome::Kept;
    std::string best;  // the account's best on the board after the post
    std::int64_t rank = 0;
    std::string limit;  // for AboveSave: what the account's latest save holds for the board
};

struct RankedScore {
    std::int64_t rank = 0;
    std::string name;
    std::string score;
};
struct BoardPage {
    std::vector<RankedScore> top;
    std::vector<RankedScore> around;
    std::optional<RankedScore> me;
};

struct Achievement {
    std::string id;
    std::int64_t unlockedAt = 0;
};

struct Event {
    std::string name;
    std::string paramsJson;
    std::int64_t at = 0;
};
struct StoredEvent {
    std::string accountId;
    Event event;
    std::int64_t receivedAt = 0;
};

// Everything the service keeps. Each call is one atomic step: it happens whole or not at all,
// and a failure of the database is a StorageError. Times are Unix seconds given by the caller,
// so the service's clock is the one clock.
class Storage {
public:
    virtual ~Storage() = default;

    // Signs in a device: a device seen first makes `account` and joins it; a known device
    // needs its secret's hash to match. Opens `session` on success.
    virtual SignIn SignInDevice(const DeviceKey& device, const NewAccount& account,
                                const NewSession& session, std::int64_t now) = 0;
    virtual void AddLinkCode(const std::string& accountId, const std::string& codeHash,
                             std::int64_t expiresAt) = 0;
    // Spends a link code: the device (new, or known with its secret) joins the code's account
    // and `session` opens there. The code is spent only when this succeeds.
    virtual LinkSignIn SignInWithLinkCode(const std::string& codeHash, const DeviceKey& device,
                                          const NewSession& session, std::int64_t now) = 0;
    virtual std::optional<Session> FindSession(const std::string& tokenHash) = 0;

    virtual std::optional<std::string> AccountName(const std::string& accountId) = 0;
    virtual void SetAccountName(const std::string& accountId, const std::string& name) = 0;

    virtual std::optional<StoredSave> LatestSave(const std::string& accountId) = 0;
    // Writes the save when `replaces` names the latest version (or nothing when there is none)
    // and raises the account's leaderboard bests to the save's values, in one step.
    virtual SaveResult PutSave(const std::string& accountId, const SaveWrite& save,
                               std::int64_t now) = 0;

    // Keeps `score` (an IsScore text) as the account's best on `board` when it beats the best,
    // unless it is above what the account's latest save holds for the board.
    virtual ScoreResult PostScore(Board board, const std::string& accountId,
                                  const std::string& score, std::int64_t now) = 0;
    // The first `limit` places, and with `around` the up to `limit` places centred on the
    // account; `me` is the account's own place when it has a score.
    virtual BoardPage Leaderboard(Board board, const std::string& accountId, int limit,
                                  bool around) = 0;

    // True when the achievement was not unlocked before.
    virtual bool UnlockAchievement(const std::string& accountId, const std::string& id,
                                   std::int64_t now) = 0;
    virtual std::vector<Achievement> Achievements(const std::string& accountId) = 0;

    virtual void AddEvents(const std::string& accountId, const std::vector<Event>& events,
                           std::int64_t now) = 0;
    virtual std::vector<StoredEvent> EventsSince(std::int64_t since) = 0;
};

}  // namespace service
