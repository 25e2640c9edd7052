#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Preferences.h"
#include "engine/platform/Log.h"

namespace records {

// The inspector's commands over one preferences store. Failures are std::runtime_error with a
// message for the user; nothing is written unless every record to be written is valid.
class RecordInspector {
public:
    using Json = nlohmann::ordered_json;

    RecordInspector(engine::Preferences& store, engine::Log& log) : store_(store), log_(log) {}

    // The three records as JSON: null for a record not stored, {"unreadable": why} for one that
    // cannot be read.
    Json Dump() const;
    // The value under KEY: text as it is, anything else as JSON.
    std::string Get(std::string_view key) const;
    // Replaces the value under KEY and saves the record. TEXT is taken as it is where the value
    // is text (big integers included), and read as JSON otherwise.
    void Set(std::string_view key, std::string_view text);
    // Writes the three records as JSON to `out`; refuses when one is unreadable.
    void Export(std::ostream& out) const;
    // Reads records from JSON (any of the three, by name) and saves them all.
    void Import(std::istream& in);

private:
    Json Record(std::string_view name) const;
    void Save(std::string_view name, const Json& json);

    engine::Preferences& store_;
    engine::Log& log_;
};

}  // namespace records
