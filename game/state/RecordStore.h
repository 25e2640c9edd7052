#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"
#include "game/state/RecordCopies.h"

namespace engine {
class Log;
}  // namespace engine

namespace tarvolin {

// The preferences store as the records see it: whole texts under their keys, their dated
// copies, and the debug log. A write the store refuses is logged once with its reason, not at
// every save, until a write of that key succeeds again; the record in memory is never affected.
class RecordStore {
public:
    // `log` may be null; the lines then go to stderr. `now` dates the copies. `copiesFile`, when
    // given, holds every copy too, apart from the store.
    RecordStore(engine::Preferences& preferences, engine::Log* log,
                RecordCopies::Now now = RecordCopies::SystemNow,
                engine::Preferences* copiesFile = nullptr);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // What is stored under `key`, telling a missing key from a failed read.
    engine::Preferences::Lookup Find(std::string_view key) const { return preferences_.Find(key); }
    // The text under `key`; a missing key reads as empty text.
    std::string Read(std::string_view key) const;
    bool Write(std::string_view key, std::string_view text);
    // Writes a record's text, then offers it to the rolling copies once the write's outcome is
    // known: at once, or inside a batch after the batch's commit, so the copies never make the
    // record's own commit larger. A record the store refused is offered too: the copies file
    // may still take it.
    bool SaveRecord(std::string_view key, std::string_view text);
    // Keeps `text` as a new dated copy that is never overwritten; its id, or nothing when the
    // store refused (logged).
    std::optional<std::string> Keep(std::string_view record, std::string_view cause,
                                    std::string_view text);
    // Deletes every value of the store, the records and every other key of the game, but not
    // the copies.
    bool ClearAllButCopies();

    // Writes between BeginBatch and EndBatch reach the disk in one commit; they count as saved
    // only once it has gone through, and all as failed when it has not.
    void BeginBatch();
    bool EndBatch();

    // Whether the last write of `key` failed (it is tried again at the next save).
    bool failing(std::string_view key) const { return failing_.find(key) != failing_.end(); }
    // Whether a record's save is failing now: the game shows it until a save works again. The
    // rolling copies are not records: their failure is logged, and progress is not lost by it.
    bool anyFailing() const { return !failing_.empty(); }
    // Called with true when saves start failing and with false when they all work again.
    void SetFailingListener(std::function<void(bool)> listener) {
        onFailing_ = std::move(listener);
    }

    void Info(std::string_view line);
    void Error(std::string_view line);

    engine::Preferences& preferences() const { return preferences_; }
    RecordCopies& copies() { return copies_; }

private:
    engine::Log& log();
    // Logs the first of a run of failures of `key` and the first success after them.
    bool Track(std::string_view key, bool written);
    // Offers a record's text to the rolling copies; `recordSaved` tells how the record's own
    // write went, for the line that says the copies failed.
    void Roll(std::string_view key, std::string_view text, bool recordSaved);
    void TrackRollingCopies(bool written, bool recordSaved);

    engine::Preferences& preferences_;
    engine::Log* log_;
    std::unique_ptr<engine::Log> fallback_;
    std::set<std::string, std::less<>> failing_;
    bool rollingFailing_ = false;
    int batchDepth_ = 0;
    std::set<std::string, std::less<>> batched_;  // written in the open batch, not yet committed
    // The texts of the batch's records, for the rolling copies after the commit.
    std::map<std::string, std::string, std::less<>> toRoll_;
    RecordCopies copies_;
    std::function<void(bool)> onFailing_;
};

}  // namespace tarvolin
