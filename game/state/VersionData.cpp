#include "game/state/VersionData.h"

namespace tarvolin {

DataManager::VersionData::VersionData(std::string applicationVersion)
    : _version(applicationVersion), applicationVersion_(std::move(applicationVersion)) {}

void DataManager::VersionData::VersionCheck() {
    if (_version == applicationVersion_) return;
    if (RecordStore* records = store()) {
        records->Info("Version Different");
        records->Info("Last Version : " + _version +
                      " // Apllication Version : " + applicationVersion_);
    }
    _version = applicationVersion_;
    SaveData();
}

}  // namespace tarvolin
