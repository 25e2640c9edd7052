#include "RecordInspector.h"

#include <array>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "RecordPath.h"
#include "game/state/RecordJson.h"
#include "game/state/RecordStore.h"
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

}  // namespace

RecordInspector::Json RecordInspector::Record(std::string_view name) const {
    std::string text = store_.GetString(name);
    if (text.empty()) return nullptr;
    try {
        return Decode(name, text);
    } catch (const std::exception& e) {
        return Json{{"unreadable", e.what()}};
    }
}

RecordInspector::Json RecordInspector::Dump() const {
    Json all;
    for (auto name : kRecords) all[std::string(name)] = Record(name);
    return all;
}

std::string RecordInspector::Get(std::string_view key) const {
    RecordPath path = RecordPath::Parse(key);
    CheckName(path.record);
    Json record = Record(path.record);
    if (record.is_null()) throw std::runtime_error(path.record + " is not stored");
    Json& value = path.Find(record);
    return value.is_string() ? value.get<std::string>() : value.dump(2);
}

void RecordInspector::Set(std::string_view key, std::string_view text) {
    RecordPath path = RecordPath::Parse(key);
    CheckName(path.record);
    Json record = Record(path.record);
    if (record.is_null())
        throw std::runtime_error(path.record +
                                 " is not stored; run the game once or import a file");
    if (record.contains("unreadable") && record.size() == 1) {
        throw std::runtime_error(path.record +
                                 " cannot be read: " + record["unreadable"].get<std::string>());
    }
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
    Json all = Dump();
    for (auto& [name, record] : all.items()) {
        if (record.is_object() && record.contains("unreadable") && record.size() == 1) {
            throw std::runtime_error(name +
                                     " cannot be read: " + record["unreadable"].get<std::string>());
        }
    }
    out << all.dump(2) << "\n";
}

void RecordInspector::Import(std::istream& in) {
    Json all = Json::parse(in, nullptr, false);
    if (all.is_discarded() || !all.is_object())
        throw std::runtime_error("the file is not a JSON object");
    std::vector<std::pair<std::string, std::string>> texts;
    for (auto& [name, record] : all.items()) {
        CheckName(name);
        if (record.is_null()) continue;
        texts.emplace_back(name, Encode(name, record));
    }
    tarvolin::RecordStore store(store_, &log_);
    for (const auto& [name, text] : texts) {
        if (!store.Write(name, text)) throw std::runtime_error("could not save " + name);
    }
}

void RecordInspector::Save(std::string_view name, const Json& json) {
    std::string text = Encode(name, json);
    tarvolin::RecordStore store(store_, &log_);
    if (!store.Write(name, text)) throw std::runtime_error("could not save " + std::string(name));
}

}  // namespace records
