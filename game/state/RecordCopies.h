#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace tarvolin {

// One stored copy of a record's text, with when and why it was taken.
struct RecordCopy {
    // What a player types to restore it: "3" for a kept copy, "UserData@10m" for a rolling one.
    std::string id;
    std::string key;
    std::string record;
    std::string cause;
    std::int64_t unixSeconds = 0;
    std::string text;
};

// Dated copies of the records, in the same store as the records themselves and, when there is
// one, also in a copies file of their own beside it, so a store file that dies does not take
// its copies with it. Every copy reaches the copies file first. Kept copies (of an unreadable
// text, a record about to be fitted, replaced or cleared) are numbered and never overwritten.
// Rolling copies are taken while playing and age through a few slots, so a record from about a
// minute, ten minutes, an hour and a day ago can be brought back.
class RecordCopies {
public:
    // Wall-clock seconds since 1970.
    using Now = std::function<std::int64_t()>;
    using Entry = engine::Preferences::Entries::value_type;

    static constexpr const char* kKeptPrefix = "Kept/";
    static constexpr const char* kRollingPrefix = "Rolling/";

    struct Slot {
        const char* name;
        std::int64_t ageSeconds;
    };
    static constexpr Slot kSlots[] = {{"1m", 60}, {"10m", 600}, {"1h", 3600}, {"1d", 86400}};

    // The copies file in the data folder, with a mark of its own so it is never taken for the
    // store.
    static constexpr const char* kFileName = "copies.sqlite3";
    static constexpr int kApplicationId = 0x54726370;
    static engine::SqlitePreferences::Options FileOptions(bool readOnly);

    static std::int64_t SystemNow();
    static bool IsCopyKey(std::string_view key);
    static std::string KeptKey(std::int64_t number);
    // "2026-12-23 19:40:05 UTC".
    static std::string FormatDate(std::int64_t unixSeconds);

    explicit RecordCopies(engine::Preferences& store, Now now = SystemNow);
    // `copiesFile` may be null: the copies then live in the store only.
    RecordCopies(engine::Preferences& store, engine::Preferences* copiesFile, Now now = SystemNow);

    // The entry that keeps `text` as kept copy number `number` (see NextNumber), so that a
    // caller can write it in the same transaction as the change it guards.
    Entry KeptEntry(std::int64_t number, std::string_view record, std::string_view cause,
                    std::string_view text) const;
    std::int64_t NextNumber() const;
    // Stores a new kept copy; its id, or nothing when the store refused (LastError says why).
    std::optional<std::string> Keep(std::string_view record, std::string_view cause,
                                    std::string_view text);

    // Writes copy entries (KeptEntry) to the copies file, before the change they guard goes
    // into the store; true when there is no copies file.
    bool StoreInFile(const engine::Preferences::Entries& copies);
    // From now on the copies live in the store only (the copies file is about to close).
    void ForgetFile() { file_ = nullptr; }
    // Dates the copies from now on by `now` (empty: the system clock).
    void SetNow(Now now) { now_ = now ? std::move(now) : Now(SystemNow); }
    // Why the last write of a copy failed.
    const std::string& LastError() const { return lastError_; }

    // Offers a record's text just saved; the slots that are due take it. False when the store
    // refused the copy.
    bool Roll(std::string_view record, std::string_view text);

    // Every copy, kept ones first in the order they were taken, then the rolling slots; from
    // the store and the copies file together, the store's own where both hold one.
    std::vector<RecordCopy> List() const;
    // The most recent copy of `record`, if any.
    std::optional<RecordCopy> Newest(std::string_view record) const;
    // The most recent copy of `record`, rolling or kept, whose text `reads` takes: the one to
    // keep when the record itself cannot be read or is gone.
    std::optional<RecordCopy> NewestReadable(
        std::string_view record, const std::function<bool(std::string_view text)>& reads) const;
    std::optional<RecordCopy> Get(std::string_view id) const;

private:
    std::optional<RecordCopy> Read(const std::string& key) const;
    static std::optional<RecordCopy> Read(const engine::Preferences& store, const std::string& key);
    bool WriteCopies(const engine::Preferences::Entries& copies);
    std::string Value(std::string_view record, std::string_view cause, std::int64_t when,
                      std::string_view text) const;

    engine::Preferences& store_;
    engine::Preferences* file_;
    Now now_;
    std::string lastError_;
    // When each record last went into the first rolling slot, so most saves read nothing.
    std::map<std::string, std::int64_t, std::less<>> lastRolled_;
};

}  // namespace tarvolin
