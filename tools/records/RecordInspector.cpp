#include "RecordInspector.h"

#include <array>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "RecordPath.h"
#include "game/state/DataManager.h"
#include "game/state/RecordJson.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace records {

using tarvolin::DataManager;
using tarvolin::RecordJson;
using tarvolin::RecordText;

namespace {

constexpr std::array<std::string_view, 3> kRecords = {"UserData", "VersionData", "TutorialData"};

void CheckName(std::string_view name) {
    for (auto known : kRecords)
        if (known == name) return;
    throw std::runtime_error("\"" + std::string(name) +
                             "\" is not a record (UserData, VersionData, TutorialData)");
}

RecordInspector::Json Decode(std::string_view name, const std::string& text) {
    if (name == "UserData") {
        return RecordJson::FromUserData(
            DataManager::UserData::Codec::FromGraph(RecordText::Decode(text)));
    }
    if (name == "VersionData") {
        return RecordJson::FromVersionData(
            DataManager::VersionData::Codec::FromGraph(RecordText::Decode(text)));
    }
    return RecordJson::FromTutorialData(
        DataManager::TutorialData::Codec::FromGraph(RecordText::Decode(text)));
}

// The stored text of a record given as JSON; throws RecordError naming a bad field.
std::string Encode(std::string_view name, const RecordInspector::Json& json) {
    if (name == "UserData")
        return RecordText::Encode(
            DataManager::UserData::Codec::ToGraph(RecordJson::ToUserData(json)));
    if (name == "VersionData") {
        return RecordText::Encode(
            DataManager::VersionData::Codec::ToGraph(RecordJson::ToVersionData(json)));
    }
    return RecordText::Encode(
        DataManager::TutorialData::Codec::ToGraph(RecordJson::ToTutorialData(json)));
}

// The value under `key` with its kind; the store is small, so a full read is cheap.
std::optional<engine::Preferences::Value> Stored(const engine::Preferences& store,
                                                 std::string_view key) {
    for (auto& [stored, value] : store.AllEntries())
        if (stored == key) return std::move(value);
    return std::nullopt;
}

// The export file's mark and format number, so that import refuses any other JSON.
constexpr const char* kExportMark = "tarvolin-store";
constexpr int kExportFormat = 1;

}  // namespace

RecordInspector::Json RecordInspector::Record(std::string_view name, std::string_view key) const {
    std::string text = store_.GetString(key);
    if (text.empty()) return nullptr;
    try {
        return Decode(name, text);
    } catch (const std::exception& e) {
        return Json{{"unreadable", e.what()}};
    }
}

RecordInspector::Json RecordInspector::Dump() const {
    Json all;
    for (auto name : kRecords) all[std::string(name)] = Record(name, name);
    for (auto name : kRecords) {
        const std::string backup = std::string(name) + DataManager::kBackupSuffix;
        if (store_.HasKey(backup)) all[backup] = Record(name, backup);
    }
    return all;
}

std::string RecordInspector::Get(std::string_view key) const {
    const auto value = Stored(store_, key);
    if (!value) throw std::runtime_error("\"" + std::string(key) + "\" is not stored");
    if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
    return std::get<std::string>(*value);
}

std::string RecordInspector::Set(std::string_view key, std::string_view text) {
    bool written = false;
    const auto stored = Stored(store_, key);
    if (stored && std::holds_alternative<int>(*stored)) {
        std::size_t used = 0;
        int number = 0;
        try {
            number = std::stoi(std::string(text), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != text.size())
            throw std::runtime_error("\"" + std::string(key) + "\" holds a number; \"" +
                                     std::string(text) + "\" is not one");
        written = store_.SetInt(key, number);
    } else {
        written = store_.SetString(key, text);
    }
    if (!written)
        throw std::runtime_error("could not save \"" + std::string(key) + "\": " + store_.LastError());
    for (auto name : kRecords) {
        if (name != key) continue;
        try {
            Decode(name, std::string(text));
        } catch (const std::exception& e) {
            return "warning: the game cannot read this " + std::string(name) + " (" + e.what() +
                   "); it will keep it under \"" + std::string(name) + DataManager::kBackupSuffix +
                   "\" and start that record fresh";
        }
    }
    return {};
}

RecordInspector::Json RecordInspector::Readable(std::string_view name) const {
    CheckName(name);
    const std::string text = store_.GetString(name);
    if (text.empty())
        throw std::runtime_error(std::string(name) +
                                 " is not stored; run the game once or import a file");
    try {
        return Decode(name, text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(name) + " cannot be read: " + e.what());
    }
}

std::string RecordInspector::Value(std::string_view key) const {
    RecordPath path = RecordPath::Parse(key);
    Json record = Readable(path.record);
    Json& value = path.Find(record);
    return value.is_string() ? value.get<std::string>() : value.dump(2);
}

void RecordInspector::Edit(std::string_view key, std::string_view text) {
    RecordPath path = RecordPath::Parse(key);
    Json record = Readable(path.record);
    Json& value = path.Find(record);
    if (value.is_string()) {
        value = std::string(text);
    } else {
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded())
            throw std::runtime_error("\"" + std::string(text) + "\" is not JSON");
        value = std::move(parsed);
    }
    Save(path.record, record);
}

void RecordInspector::Export(std::ostream& out) const {
    Json values = Json::object();
    for (const auto& [key, value] : store_.AllEntries()) {
        if (const int* number = std::get_if<int>(&value))
            values[key] = *number;
        else
            values[key] = std::get<std::string>(value);
    }
    Json file{{kExportMark, kExportFormat}, {"values", std::move(values)}};
    try {
        out << file.dump(2) << "\n";
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("a stored text is not UTF-8, so it cannot go into a "
                                             "JSON file: ") + e.what());
    }
}

void RecordInspector::Import(std::istream& in) {
    Json file = Json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object() || !file.contains(kExportMark) ||
        !file.contains("values") || !file["values"].is_object())
        throw std::runtime_error("the file is not a store exported by tarvolin-records");
    if (file[kExportMark] != kExportFormat)
        throw std::runtime_error("the file's format " + file[kExportMark].dump() +
                                 " is not one this tool reads (" + std::to_string(kExportFormat) +
                                 ")");
    // Every value is checked before the first is written.
    for (const auto& [key, value] : file["values"].items()) {
        const bool number = value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                            value <= std::numeric_limits<int>::max();
        if (!number && !value.is_string())
            throw std::runtime_error("\"" + key + "\" holds " + value.dump() +
                                     ", neither a text nor a whole number");
    }
    for (const auto& [key, value] : file["values"].items()) {
        const bool written = value.is_string() ? store_.SetString(key, value.get<std::string>())
                                               : store_.SetInt(key, value.get<int>());
        if (!written)
            throw std::runtime_error("could not save \"" + key + "\": " + store_.LastError());
    }
}

void RecordInspector::Save(std::string_view name, const Json& json) {
    if (!store_.SetString(name, Encode(name, json)))
        throw std::runtime_error("could not save \"" + std::string(name) + "\": " + store_.LastError());
}

}  // namespace records
