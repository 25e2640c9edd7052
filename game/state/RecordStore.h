#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Log;
class Preferences;
}  // namespace engine

namespace tarvolin {

// The preferences store as the records see it: whole texts under their keys, and the debug
// log. A write the store refuses is logged once with its reason, not at every save, until a
// write of that key succeeds again; the record in memory is never affected.
class RecordStore {
public:
    // `log` may be null; the lines then go to stderr.
    RecordStore(engine::Preferences& preferences, engine::Log* log);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // The text under `key`; a missing key reads as empty text.
    std::string Read(std::string_view key) const;
    bool Write(std::string_view key, std::string_view text);
    // Deletes every value of the store, the records and every other key of the game.
    bool DeleteAll();

    // Whether the last write of `key` failed (it is tried again at the next save).
    bool failing(std::string_view key) const { return failing_.find(key) != failing_.end(); }

    void Info(std::string_view line);
    void Error(std::string_view line);

    engine::Preferences& preferences() const { return preferences_; }

private:
    engine::Log& log();

    engine::Preferences& preferences_;
    engine::Log* log_;
    std::unique_ptr<engine::Log> fallback_;
    std::set<std::string, std::less<>> failing_;
};

}  // namespace tarvolin
