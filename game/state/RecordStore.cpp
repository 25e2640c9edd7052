#include "game/state/RecordStore.h"

#include "engine/Preferences.h"
#include "engine/platform/Log.h"

namespace tarvolin {

RecordStore::RecordStore(engine::Preferences& preferences, engine::Log* log)
    : preferences_(preferences), log_(log) {}

RecordStore::~RecordStore() = default;

std::string RecordStore::Read(std::string_view key) const { return preferences_.GetString(key); }

bool RecordStore::Write(std::string_view key, std::string_view text) {
    if (preferences_.SetString(key, text)) {
        if (auto it = failing_.find(key); it != failing_.end()) {
            failing_.erase(it);
            Info("Saving \"" + std::string(key) + "\" works again.");
        }
        return true;
    }
    if (failing_.emplace(key).second) {
        Error("Could not save \"" + std::string(key) + "\": " + preferences_.LastError() +
              " (kept in memory; tried again at the next save)");
    }
    return false;
}

bool RecordStore::DeleteAll() {
    if (preferences_.DeleteAll()) return true;
    Error("Could not clear the preferences store: " + preferences_.LastError());
    return false;
}

void RecordStore::Info(std::string_view line) { log().Info(line); }
void RecordStore::Error(std::string_view line) { log().Error(line); }

engine::Log& RecordStore::log() {
    if (log_ != nullptr) return *log_;
    if (!fallback_) fallback_ = std::make_unique<engine::Log>();
    return *fallback_;
}

}  // namespace tarvolin
