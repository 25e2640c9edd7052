#pragma once

#include <nlohmann/json.hpp>

#include "game/state/DataManager.h"

namespace tarvolin {

// The three records as readable JSON, for the record inspector and for diagnostics: fields by
// name in stored order, big integers as decimal text, the date as its ticks and kind. Reading
// back is strict: every field must be there with its type, and nothing else; a mistake is a
// RecordError naming the field.
class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    static Json FromUserData(const DataManager::UserData& data);
    static Json FromVersionData(const DataManager::VersionData& data);
    static Json FromTutorialData(const DataManager::TutorialData& data);

    static DataManager::UserData ToUserData(const Json& json);
    static DataManager::VersionData ToVersionData(const Json& json);
    static DataManager::TutorialData ToTutorialData(const Json& json);
};

}  // namespace tarvolin
