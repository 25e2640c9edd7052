#include "game/state/RecordStore.h"

#include <utility>

#include "engine/platform/Log.h"

namespace tarvolin {

RecordStore::RecordStore(engine::Preferences& preferences, engine::Log* log, RecordCopies::Now now,
                         engine::Preferences* copiesFile)
    : preferences_(preferences), log_(log), copies_(preferences, copiesFile, std::move(now)) {}

RecordStore::~RecordStore() = default;

std::string RecordStore::Read(std::string_view key) const { return preferences_.GetString(key); }

bool RecordStore::Write(std::string_view key, std::string_view text) {
    const bool written = preferences_.SetString(key, text);
    // A write refused inside a batch is not parked; it falls through and is tracked as failed at
    // once.
    if (written && batchDepth_ > 0) {
        batched_.emplace(key);  // saved once the batch's commit goes through
        return true;
    }
    return Track(key, written);
}

bool RecordStore::SaveRecord(std::string_view key, std::string_view text) {
    const bool written = Write(key, text);
    if (batchDepth_ > 0)
        toRoll_.insert_or_assign(std::string(key), std::string(text));
    else
        Roll(key, text, written);
    return written;
}

void RecordStore::Roll(std::string_view key, std::string_view text, bool recordSaved) {
    TrackRollingCopies(copies_.Roll(key, text), recordSaved);
}

void RecordStore::BeginBatch() {
    ++batchDepth_;
    preferences_.BeginBatch();
}

bool RecordStore::EndBatch() {
    if (batchDepth_ == 0) return true;
    const bool committed = preferences_.EndBatch();
    if (--batchDepth_ > 0) return committed;
    for (const std::string& key : std::exchange(batched_, {})) Track(key, committed);
    // The copies of a record the store refused still go to the copies file, which may not be
    // the file that failed.
    for (const auto& [key, text] : std::exchange(toRoll_, {})) Roll(key, text, !failing(key));
    return committed;
}

void RecordStore::TrackRollingCopies(bool written, bool recordSaved) {
    if (written == !rollingFailing_) return;
    rollingFailing_ = !written;
    if (written)
        Info("Saving the rolling copies works again.");
    else if (recordSaved)
        Error("Could not save the rolling copies: " + copies_.LastError() +
              " (the records themselves are saved; the copies are tried again later)");
    else
        Error("Could not save the rolling copies: " + copies_.LastError() +
              " (the records themselves were not saved either; both are tried again at the "
              "next save)");
}

bool RecordStore::Track(std::string_view key, bool written) {
    if (written) {
        if (auto it = failing_.find(key); it != failing_.end()) {
            failing_.erase(it);
            Info("Saving \"" + std::string(key) + "\" works again.");
            // The key is erased first, so anyFailing() already answers false inside the listener.
            if (failing_.empty() && onFailing_) onFailing_(false);
        }
        return true;
    }
    if (failing_.emplace(key).second) {
        // Only the step from no failing key to one calls the listener; a second failing key is
        // just logged.
        if (failing_.size() == 1 && onFailing_) onFailing_(true);
        const std::string why = preferences_.LastError();
        Error("Could not save \"" + std::string(key) + "\": " + why +
              " (kept in memory; tried again at the next save)");
    }
    return false;
}

std::optional<std::string> RecordStore::Keep(std::string_view record, std::string_view cause,
                                             std::string_view text) {
    auto id = copies_.Keep(record, cause, text);
    if (!id) {
        Error("Could not keep a copy of " + std::string(record) + " (" + std::string(cause) +
              "): " + copies_.LastError());
    }
    return id;
}

bool RecordStore::ClearAllButCopies() {
    for (const auto& entry : preferences_.AllEntries()) {
        if (RecordCopies::IsCopyKey(entry.first)) continue;
        // The first refused delete ends the loop, and entries deleted before it are not put back
        // here.
        if (!preferences_.DeleteKey(entry.first)) {
            Error("Could not clear the preferences store: " + preferences_.LastError());
            return false;
        }
    }
    return true;
}

void RecordStore::Info(std::string_view line) { log().Info(line); }
void RecordStore::Error(std::string_view line) { log().Error(line); }

engine::Log& RecordStore::log() {
    if (log_ != nullptr) return *log_;
    if (!fallback_) fallback_ = std::make_unique<engine::Log>();
    return *fallback_;
}

}  // namespace tarvolin
