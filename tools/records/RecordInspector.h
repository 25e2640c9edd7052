#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Preferences.h"

namespace records {

// The inspector's commands over one preferences store. Failures are std::runtime_error with a
// message for the user; nothing is written unless everything to be written is valid.
class RecordInspector {
public:
    using Json = nlohmann::ordered_json;

    explicit RecordInspector(engine::Preferences& store) : store_(store) {}

    // The three records as JSON, and the backup the game keeps of an unreadable one (as
    // "UserData.bad") where there is one: null for a record not stored, {"unreadable": why} for
    // one that cannot be read.
    Json Dump() const;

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
    // Stores every value of an exported file over the values of the same keys; other keys stay.
    void Import(std::istream& in);

private:
    // The record stored under `key`, for showing: null when absent, {"unreadable": why}.
    Json Record(std::string_view name, std::string_view key) const;
    // The record stored under its own name; throws saying why when it is absent or unreadable.
    Json Readable(std::string_view name) const;
    void Save(std::string_view name, const Json& json);

    engine::Preferences& store_;
};

}  // namespace records
