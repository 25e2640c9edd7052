#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"
#include "game/state/RecordCopies.h"

namespace records {

// The inspector's commands over one preferences store. Failures are std::runtime_error with a
// message for the user; nothing is written unless everything to be written is valid.
class RecordInspector {
public:
    using Json = nlohmann::ordered_json;

    // `now` dates the copies a restore or an import keeps. `copiesFile`, when given, is read
    // for copies beside the store and takes every copy the commands keep, before the store.
    explicit RecordInspector(engine::Preferences& store,
                             tarvolin::RecordCopies::Now now = tarvolin::RecordCopies::SystemNow,
                             engine::Preferences* copiesFile = nullptr)
        : store_(store), copies_(store, copiesFile, std::move(now)) {}

    // The three records as JSON (null for a record not stored, {"unreadable": why} for one that
    // cannot be read) and, under "copies", the list Backups gives.
    Json Dump() const;

    // The copies of the records, oldest kept copy first, then the rolling ones: id, date,
    // record, cause, and for a player record its steel and touch count.
    Json Backups() const;
    // Puts copy `id` back as its record, keeping what it replaces as a new copy, in one
    // transaction. Into a store that holds no record (a lost store made anew) the newest copy
    // of each other record comes back with it, so the player's records are whole again.
    // Returns a warning for the user, empty when there is none.
    std::string Restore(std::string_view id);

    // The text (or number) stored under KEY as it stands, e.g. a record's stored text.
    std::string Get(std::string_view key) const;
    // Stores TEXT under KEY as it stands (a key that holds a number takes a number). Returns a
    // warning for the user, empty when there is none: a record key given a text the game
    // cannot read.
    std::string Set(std::string_view key, std::string_view text);

    // One value inside a record, by path ("UserData.steel", "UserData.items[1]"): text as it
    // is, anything else as JSON.
    std::string Value(std::string_view path) const;
    // Replaces one value inside a record and saves the record. TEXT is taken as it is where the
    // value is text (big integers included), and read as JSON otherwise.
    void Edit(std::string_view path, std::string_view text);

    // Every key of the store with its value, as a JSON file that Import reads back.
    void Export(std::ostream& out) const;
    // Stores every value of an exported file over the values of the same keys, in one
    // transaction; other keys stay. A record it replaces is kept as a copy first.
    void Import(std::istream& in);

private:
    // The record stored under `key`, for showing: null when absent, {"unreadable": why}.
    Json Record(std::string_view name, std::string_view key) const;
    // The record stored under its own name; throws saying why when it is absent or unreadable.
    Json Readable(std::string_view name) const;
    void Save(std::string_view name, const Json& json);
    // Writes `writes` in one transaction, their copies into the copies file first.
    bool WriteWithCopies(const engine::Preferences::Entries& writes);

    // The kept-copy entry for the record stored under `name` now, when `replacement` would
    // replace a different text; nothing otherwise.
    std::optional<engine::Preferences::Entries::value_type> KeepBeforeReplacing(
        std::string_view name, std::string_view replacement, std::string_view cause,
        std::int64_t number) const;

    engine::Preferences& store_;
    tarvolin::RecordCopies copies_;
    std::string lastError_;
};

}  // namespace records
