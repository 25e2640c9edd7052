#include "service/SqliteStorage.h"

#include <algorithm>
#include <system_error>

#include "game/state/LeaderboardSink.h"
#include "service/Migrations.h"
#include "service/Text.h"

namespace service {

using Sink = tarvolin::LeaderboardSink;

std::string_view BoardId(Board board) {
    return board == Board::Touch ? Sink::kTouchLeaderboard : Sink::kSteelLeaderboard;
}

std::optional<Board> BoardFromId(std::string_view id) {
    if (id == Sink::kTouchLeaderboard) return Board::Touch;
    if (id == Sink::kSteelLeaderboard) return Board::SteelMax;
    return std::nullopt;
}

namespace {

std::string OpenFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw StorageError("cannot make " + folder.string() + ": " + error.message());
    return (folder / SqliteStorage::kFileName).string();
}

// What a save holds for a board: the value the board's score may not pass.
const std::string& SaveValue(const StoredSave& save, Board board) {
    return board == Board::Touch ? save.summary.touches : save.summary.steelMax;
}

std::int64_t Digits(const std::string& score) { return static_cast<std::int64_t>(score.size()); }

}  // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& folder) : db_(OpenFolder(folder)) {
    // The log keeps readers off the writer's way; FULL makes every commit durable before the
    // client hears of it, so a save answered 2xx survives a crash of the machine, not only of
    // the process.
    db_.Exec("PRAGMA journal_mode = WAL");
    db_.Exec("PRAGMA synchronous = FULL");
    db_.Exec("PRAGMA foreign_keys = ON");
    Migrate(db_);
}

SignIn SqliteStorage::SignInDevice(const DeviceKey& device, const NewAccount& account,
                                   const NewSession& session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    auto known = db_.Prepare("SELECT account_id, secret_hash FROM devices WHERE id = ?");
    known.Bind(1, device.deviceId);
    SignIn result;
    if (known.Step()) {
        if (known.Text(1) != device.secretHash) return {SignInOutcome::WrongSecret, {}};
        result = {SignInOutcome::SignedIn, known.Text(0)};
    } else {
        db_.Prepare("INSERT INTO accounts (id, name, created_at) VALUES (?, ?, ?)")
            .Bind(1, account.accountId)
            .Bind(2, account.name)
            .Bind(3, now)
            .Run();
        db_.Prepare(
               "INSERT INTO devices (id, account_id, secret_hash, created_at) "
               "VALUES (?, ?, ?, ?)")
            .Bind(1, device.deviceId)
            .Bind(2, account.accountId)
            .Bind(3, device.secretHash)
            .Bind(4, now)
            .Run();
        result = {SignInOutcome::Created, account.accountId};
    }
    OpenSession(result.accountId, session, now);
    transaction.Commit();
    return result;
}

void SqliteStorage::OpenSession(const std::string& accountId, const NewSession& session,
                                std::int64_t now) {
    // An account's expired sessions go when it signs in again, so the table stays its own size.
    db_.Prepare("DELETE FROM sessions WHERE account_id = ? AND expires_at <= ?")
        .Bind(1, accountId)
        .Bind(2, now)
        .Run();
    db_.Prepare("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (?, ?, ?)")
        .Bind(1, session.tokenHash)
        .Bind(2, accountId)
        .Bind(3, session.expiresAt)
        .Run();
}

void SqliteStorage::AddLinkCode(const std::string& accountId, const std::string& codeHash,
                                std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    db_.Prepare("INSERT INTO link_codes (code_hash, account_id, expires_at) VALUES (?, ?, ?)")
        .Bind(1, codeHash)
        .Bind(2, accountId)
        .Bind(3, expiresAt)
        .Run();
}

LinkSignIn SqliteStorage::SignInWithLinkCode(const std::string& codeHash, const DeviceKey& device,
                                             const NewSession& session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    auto code =
        db_.Prepare("SELECT account_id, expires_at, used_at FROM link_codes WHERE code_hash = ?");
    code.Bind(1, codeHash);
    if (!code.Step()) return {LinkOutcome::UnknownCode, {}};
    if (!code.IsNull(2)) return {LinkOutcome::UsedCode, {}};
    if (now >= code.Int(1)) return {LinkOutcome::ExpiredCode, {}};
    const std::string accountId = code.Text(0);

    auto known = db_.Prepare("SELECT secret_hash FROM devices WHERE id = ?");
    known.Bind(1, device.deviceId);
    if (known.Step()) {
        if (known.Text(0) != device.secretHash) return {LinkOutcome::WrongSecret, {}};
        // A device that had an account of its own moves over; its old sessions end with the move.
        db_.Prepare("UPDATE devices SET account_id = ? WHERE id = ?")
            .Bind(1, accountId)
            .Bind(2, device.deviceId)
            .Run();
    } else {
        db_.Prepare(
               "INSERT INTO devices (id, account_id, secret_hash, created_at) "
               "VALUES (?, ?, ?, ?)")
            .Bind(1, device.deviceId)
            .Bind(2, accountId)
            .Bind(3, device.secretHash)
            .Bind(4, now)
            .Run();
    }
    db_.Prepare("UPDATE link_codes SET used_at = ? WHERE code_hash = ?")
        .Bind(1, now)
        .Bind(2, codeHash)
        .Run();
    OpenSession(accountId, session, now);
    transaction.Commit();
    return {LinkOutcome::SignedIn, accountId};
}

std::optional<Session> SqliteStorage::FindSession(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare("SELECT account_id, expires_at FROM sessions WHERE token_hash = ?");
    query.Bind(1, tokenHash);
    if (!query.Step()) return std::nullopt;
    return Session{query.Text(0), query.Int(1)};
}

std::optional<std::string> SqliteStorage::AccountName(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare("SELECT name FROM accounts WHERE id = ?");
    query.Bind(1, accountId);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
}

void SqliteStorage::SetAccountName(const std::string& accountId, const std::string& name) {
    std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE accounts SET name = ? WHERE id = ?").Bind(1, name).Bind(2, accountId).Run();
}

std::optional<StoredSave> SqliteStorage::LatestSave(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    return LatestSaveLocked(accountId);
}

std::optional<StoredSave> SqliteStorage::LatestSaveLocked(const std::string& accountId) {
    auto query = db_.Prepare(
        "SELECT version, user_data, version_data, tutorial_data, steel, touches, steel_max, "
        "play_time, saved_at FROM saves WHERE account_id = ? ORDER BY version DESC LIMIT 1");
    query.Bind(1, accountId);
    if (!query.Step()) return std::nullopt;
    StoredSave save;
    save.version = query.Int(0);
    save.records = {query.Text(1), query.Text(2), query.Text(3)};
    save.summary.steel = query.Text(4);
    save.summary.touches = query.Text(5);
    save.summary.steelMax = query.Text(6);
    save.summary.playTime = std::stoull(query.Text(7));
    save.summary.savedAt = query.Int(8);
    return save;
}

SaveResult SqliteStorage::PutSave(const std::string& accountId, const SaveWrite& save,
                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    auto current = LatestSaveLocked(accountId);
    const std::optional<std::int64_t> inPlace =
        current ? std::optional<std::int64_t>(current->version) : std::nullopt;
    if (inPlace != save.replaces) return {false, 0, std::move(current)};

    const std::int64_t version = inPlace.value_or(0) + 1;
    db_.Prepare(
           "INSERT INTO saves (account_id, version, user_data, version_data, tutorial_data, "
           "steel, touches, steel_max, play_time, saved_at) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, accountId)
        .Bind(2, version)
        .Bind(3, save.records.userData)
        .Bind(4, save.records.versionData)
        .Bind(5, save.records.tutorialData)
        .Bind(6, save.summary.steel)
        .Bind(7, save.summary.touches)
        .Bind(8, save.summary.steelMax)
        .Bind(9, std::to_string(save.summary.playTime))
        .Bind(10, save.summary.savedAt)
        .Run();
    db_.Prepare("DELETE FROM saves WHERE account_id = ? AND version <= ?")
        .Bind(1, accountId)
        .Bind(2, version - kKeptSaveVersions)
        .Run();
    KeepBest(Board::Touch, accountId, save.summary.touches, now);
    KeepBest(Board::SteelMax, accountId, save.summary.steelMax, now);
    transaction.Commit();
    return {true, version, std::nullopt};
}

void SqliteStorage::KeepBest(Board board, const std::string& accountId, const std::string& score,
                             std::int64_t now) {
    // Row values compare (digits, score) as the number they spell, so only a higher score lands.
    db_.Prepare(
           "INSERT INTO scores (board, account_id, digits, score, updated_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, account_id) DO UPDATE SET "
           "digits = excluded.digits, score = excluded.score, updated_at = excluded.updated_at "
           "WHERE (excluded.digits, excluded.score) > (scores.digits, scores.score)")
        .Bind(1, BoardId(board))
        .Bind(2, accountId)
        .Bind(3, Digits(score))
        .Bind(4, score)
        .Bind(5, now)
        .Run();
}

std::int64_t SqliteStorage::RankOf(Board board, const std::string& score) {
    auto query =
        db_.Prepare("SELECT count(*) FROM scores WHERE board = ? AND (digits, score) > (?, ?)");
    query.Bind(1, BoardId(board)).Bind(2, Digits(score)).Bind(3, score);
    query.Step();
    return query.Int(0) + 1;
}

ScoreResult SqliteStorage::PostScore(Board board, const std::string& accountId,
                                     const std::string& score, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    const auto save = LatestSaveLocked(accountId);
    const std::string limit = save ? SaveValue(*save, board) : "0";
    if (CompareScores(score, limit) > 0) return {ScoreOutcome::AboveSave, {}, 0, limit};
    KeepBest(board, accountId, score, now);
    auto best = db_.Prepare("SELECT score FROM scores WHERE board = ? AND account_id = ?");
    best.Bind(1, BoardId(board)).Bind(2, accountId);
    best.Step();
    ScoreResult result{ScoreOutcome::Kept, best.Text(0), 0, {}};
    result.rank = RankOf(board, result.best);
    transaction.Commit();
    return result;
}

BoardPage SqliteStorage::Leaderboard(Board board, const std::string& accountId, int limit,
                                     bool around) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);  // one consistent view of the board for the whole page
    struct Row {
        std::string accountId, name, score;
    };
    const auto read = [](SqliteStatement& query) {
        std::vector<Row> rows;
        while (query.Step()) rows.push_back({query.Text(0), query.Text(1), query.Text(2)});
        return rows;
    };
    // Ranks of rows in board order, the first being at `position` (0-based) with rank `rank`:
    // equal scores share a rank, the next score takes its place number.
    const auto ranked = [](const std::vector<Row>& rows, std::int64_t position, std::int64_t rank) {
        std::vector<RankedScore> out;
        for (std::size_t i = 0; i < rows.size(); ++i, ++position) {
            if (i > 0 && rows[i].score != rows[i - 1].score) rank = position + 1;
            out.push_back({rank, rows[i].name, rows[i].score});
        }
        return out;
    };
    constexpr const char* kColumns =
        "SELECT s.account_id, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.board = ?1 ";
    const std::string board_id(BoardId(board));

    BoardPage page;
    auto top = db_.Prepare(std::string(kColumns) +
                           "ORDER BY s.digits DESC, s.score DESC, s.account_id DESC LIMIT ?2");
    top.Bind(1, board_id).Bind(2, std::int64_t{limit});
    page.top = ranked(read(top), 0, 1);

    auto mine = db_.Prepare(std::string(kColumns) + "AND s.account_id = ?2");
    mine.Bind(1, board_id).Bind(2, accountId);
    const auto me = read(mine);
    if (me.empty()) return page;
    const Row& self = me.front();
    const std::int64_t myRank = RankOf(board, self.score);
    page.me = RankedScore{myRank, self.name, self.score};
    if (!around) return page;

    const auto neighbours = [&](const char* side, const char* order) {
        auto query = db_.Prepare(std::string(kColumns) + "AND (s.digits, s.score, s.account_id) " +
                                 side + " (?2, ?3, ?4) ORDER BY s.digits " + order + ", s.score " +
                                 order + ", s.account_id " + order + " LIMIT ?5");
        query.Bind(1, board_id)
            .Bind(2, Digits(self.score))
            .Bind(3, self.score)
            .Bind(4, self.accountId)
            .Bind(5, std::int64_t{limit - 1});
        return read(query);
    };
    auto above = neighbours(">", "ASC");  // nearest first
    auto below = neighbours("<", "DESC");
    const std::size_t others = static_cast<std::size_t>(limit - 1);
    std::size_t wantAbove = others / 2;
    std::size_t wantBelow = others - wantAbove;
    if (below.size() < wantBelow) wantAbove += wantBelow - below.size();
    wantAbove = std::min(wantAbove, above.size());
    wantBelow = std::min(others - wantAbove, below.size());
    above.resize(wantAbove);
    below.resize(wantBelow);

    std::vector<Row> window(above.rbegin(), above.rend());
    window.push_back(self);
    window.insert(window.end(), below.begin(), below.end());
    auto before = db_.Prepare(
        "SELECT count(*) FROM scores WHERE board = ? AND "
        "(digits, score, account_id) > (?, ?, ?)");
    before.Bind(1, board_id)
        .Bind(2, Digits(self.score))
        .Bind(3, self.score)
        .Bind(4, self.accountId);
    before.Step();
    const std::int64_t firstPosition = before.Int(0) - static_cast<std::int64_t>(wantAbove);
    page.around = ranked(window, firstPosition, RankOf(board, window.front().score));
    return page;
}

bool SqliteStorage::UnlockAchievement(const std::string& accountId, const std::string& id,
                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    db_.Prepare(
           "INSERT INTO achievements (account_id, achievement_id, unlocked_at) "
           "VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
        .Bind(1, accountId)
        .Bind(2, id)
        .Bind(3, now)
        .Run();
    return db_.Changes() == 1;
}

std::vector<Achievement> SqliteStorage::Achievements(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT achievement_id, unlocked_at FROM achievements "
        "WHERE account_id = ? ORDER BY unlocked_at, achievement_id");
    query.Bind(1, accountId);
    std::vector<Achievement> out;
    while (query.Step()) out.push_back({query.Text(0), query.Int(1)});
    return out;
}

void SqliteStorage::AddEvents(const std::string& accountId, const std::vector<Event>& events,
                              std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    for (const auto& event : events) {
        db_.Prepare(
               "INSERT INTO events (account_id, name, params, at, received_at) "
               "VALUES (?, ?, ?, ?, ?)")
            .Bind(1, accountId)
            .Bind(2, event.name)
            .Bind(3, event.paramsJson)
            .Bind(4, event.at)
            .Bind(5, now)
            .Run();
    }
    transaction.Commit();
}

std::vector<StoredEvent> SqliteStorage::EventsSince(std::int64_t since) {
    std::lock_guard lock(mutex_);
    auto query = db_.Prepare(
        "SELECT account_id, name, params, at, received_at FROM events "
        "WHERE received_at >= ? ORDER BY id");
    query.Bind(1, since);
    std::vector<StoredEvent> out;
    while (query.Step())
        out.push_back({query.Text(0), {query.Text(1), query.Text(2), query.Int(3)}, query.Int(4)});
    return out;
}

}  // namespace service
