#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/state/DataHandler.h"
#include "game/state/DataManager.h"
#include "game/state/VersionDataCodec.h"

namespace tarvolin {

// Remembers which application version last ran.
class DataManager::VersionData : public DataHandler<DataManager::VersionData> {
public:
    static constexpr const char* kKey = "VersionData";
    using Codec = VersionDataCodec;

    struct Stored {};

    // A fresh record holds the running version, so a first run logs no version change.
    explicit VersionData(std::string applicationVersion);
    explicit VersionData(Stored) {}

    std::string _version;
    std::vector<std::string> updateVersions;
    bool _lastVersionSet = false;
    std::optional<std::string> _lastVersion;

    // When the stored version is not the running application's: logs the change, stores the
    // running version and saves. Otherwise nothing happens.
    void VersionCheck(const std::string& applicationVersion);
};

}  // namespace tarvolin
