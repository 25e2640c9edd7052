#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"

namespace records {

// The inspector's commands over one preferences store. Failures are std::runtime_error with a
// message for the user; nothing is written unless everything to be written is valid. Every
// command that replaces a record keeps what it held as a dated copy, in the same transaction.
class RecordInspector {
public:
    using Json = nlohmann::ordered_json;

    // No value is stored longer than the longest record the game reads; a kept copy may add its
    // heading (record, cause and date) to that.
    static constexpr std::size_t kMaxValueLength = tarvolin::RecordText::kMaxTextLength;
    static constexpr std::size_t kCopyHeadingRoom = 4096;
    // A store the game writes holds tens of keys of a few kilobytes: an import file far beyond
    // that is refused before it is read whole, and the folder's lock is never held for long.
    static constexpr std::size_t kMaxImportBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kMaxImportKeys = 1'000'000;

    // `now` dates the copies a restore or an import keeps. `copiesFile`, when given, is read
    // for copies beside the store and takes every copy the commands keep, before the store.
    explicit RecordInspector(engine::Preferences& store,
                             tarvolin::RecordCopies::Now now = tarvolin::RecordCopies::SystemNow,
                             engine::Preferences* copiesFile = nullptr)
        : store_(store), copiesFile_(copiesFile), copies_(store, copiesFile, std::move(now)) {}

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
    // Stores TEXT under KEY as it stands (a key that holds a number takes a number; a record
    // always takes text), keeping the record it replaces as a copy. A record the game cannot
    // read is refused unless `force`; then the warning returned says what the game will do.
    std::string Set(std::string_view key, std::string_view text, bool force = false);

    // One value inside a record, by path ("UserData.steel", "UserData.items[1]"): text as it
    // is, anything else as JSON.
    std::string Value(std::string_view path) const;
    // Replaces one value inside a record and saves the record. TEXT is taken as it is where the
    // value is text (big integers included), and read as JSON otherwise.
    void Edit(std::string_view path, std::string_view text);

    // Every key of the store with its value, as a JSON file that Import reads back.
    void Export(std::ostream& out) const;
    // Stores every value of an exported file over the values of the same keys, in one
    // transaction; other keys stay. A record it replaces is kept as a copy first. A file over
    // the limits, or with a record the game cannot read (unless `force`), writes nothing.
    void Import(std::istream& in, bool force = false);

private:
    // The record stored under `key`, for showing: null when absent, {"unreadable": why}.
    Json Record(std::string_view name, std::string_view key) const;
    // The record stored under its own name; throws saying why when it is absent or unreadable.
    Json Readable(std::string_view name) const;
    // Stores `json` as record `name`, keeping what it replaces as a copy.
    void Save(std::string_view name, const Json& json);
    // Writes `value` as record `name` with a copy of what it replaces (cause `cause`).
    void Replace(std::string_view name, engine::Preferences::Value value, std::string_view cause);
    // Writes `writes` in one transaction, their copies into the copies file first.
    bool WriteWithCopies(const engine::Preferences::Entries& writes);

    // The kept-copy entry for what is stored under `name` now (a text, a number, any damaged
    // value), when `replacement` would replace something different; nothing otherwise.
    std::optional<engine::Preferences::Entries::value_type> KeepBeforeReplacing(
        std::string_view name, const engine::Preferences::Value& replacement,
        std::string_view cause, std::int64_t number) const;

    engine::Preferences& store_;
    engine::Preferences* copiesFile_;
    tarvolin::RecordCopies copies_;
    std::string lastError_;
};

}  // namespace records
