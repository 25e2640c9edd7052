#include "game/state/RecordStore.h"

#include "engine/platform/Log.h"

namespace tarvolin {

namespace {
// Failures of the rolling copies are tracked under one name, apart from the records.
constexpr std::string_view kRollingCopies = "rolling copies";
}  // namespace

RecordStore::RecordStore(engine::Preferences& preferences, engine::Log* log, RecordCopies::Now now,
                         engine::Preferences* copiesFile)
    : preferences_(preferences), log_(log), copies_(preferences, copiesFile, std::move(now)) {}

RecordStore::~RecordStore() = default;

std::string RecordStore::Read(std::string_view key) const { return preferences_.GetString(key); }

bool RecordStore::Write(std::string_view key, std::string_view text) {
    return Track(key, preferences_.SetString(key, text));
}

bool RecordStore::SaveRecord(std::string_view key, std::string_view text) {
    if (!Write(key, text)) return false;
    Track(kRollingCopies, copies_.Roll(key, text));
    return true;
}

bool RecordStore::Track(std::string_view key, bool written) {
    if (written) {
        if (auto it = failing_.find(key); it != failing_.end()) {
            failing_.erase(it);
            Info("Saving \"" + std::string(key) + "\" works again.");
            if (failing_.empty() && onFailing_) onFailing_(false);
        }
        return true;
    }
    if (failing_.emplace(key).second) {
        if (failing_.size() == 1 && onFailing_) onFailing_(true);
        const std::string why =
            key == kRollingCopies ? copies_.LastError() : preferences_.LastError();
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
