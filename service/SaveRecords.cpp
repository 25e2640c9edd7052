#include "service/SaveRecords.h"

#include <exception>
#include <string_view>

#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace service {

namespace {

using tarvolin::DataManager;
using tarvolin::RecordText;

// Decodes one record text as record type T; an error message when it cannot be read.
template <class T>
std::variant<T, std::string> Decode(const std::string& text) {
    // The reader throws RecordError for a malformed text; any other refusal of it (a value out
    // of range) says as much about the upload, so it reads the same.
    try {
        return T::Codec::FromGraph(RecordText::Decode(text));
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

RecordProblem Unreadable(std::string_view name, const std::string& why) {
    return {"bad-record", std::string(name) + " does not decode: " + why};
}

}  // namespace

std::variant<SaveSummary, RecordProblem> CheckRecords(const SaveRecords& records,
                                                      std::int64_t now) {
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"UserData", &records.userData},
        {"VersionData", &records.versionData},
        {"TutorialData", &records.tutorialData}};
    for (const auto& [name, text] : texts) {
        if (text->size() > kMaxRecordBytes)
            return RecordProblem{"record-too-large", std::string(name) + " is longer than 256 KB."};
    }

    auto user = Decode<DataManager::UserData>(records.userData);
    if (auto* why = std::get_if<std::string>(&user)) return Unreadable("UserData", *why);
    if (auto version = Decode<DataManager::VersionData>(records.versionData);
        std::holds_alternative<std::string>(version))
        return Unreadable("VersionData", std::get<std::string>(version));
    if (auto tutorial = Decode<DataManager::TutorialData>(records.tutorialData);
        std::holds_alternative<std::string>(tutorial))
        return Unreadable("TutorialData", std::get<std::string>(tutorial));

    const auto& data = std::get<DataManager::UserData>(user);
    // The game never counts below zero; a record that does would rank as nonsense.
    if (data.steel.Sign() < 0 || data.touchCount.Sign() < 0 || data.steelMaxCount.Sign() < 0)
        return RecordProblem{"bad-record", "UserData holds a negative count."};
    SaveSummary summary;
    summary.steel = data.steel.ToString();
    summary.touches = data.touchCount.ToString();
    summary.steelMax = data.steelMaxCount.ToString();
    summary.playTime = data.playTime;
    summary.savedAt = now;
    return summary;
}

}  // namespace service
