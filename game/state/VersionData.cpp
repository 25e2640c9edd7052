/*
 * Compares the stored application version with the running one, then logs, replaces and saves it
 * when they differ.
 */
#include "game/state/VersionData.h"

namespace tarvolin {

DataManager::VersionData::VersionData(std::string applicationVersion)
    : _version(std::move(applicationVersion)) {}

void DataManager::VersionData::VersionCheck(const std::string& applicationVersion) {
    if (_version == applicationVersion) return;
    if (RecordStore* records = store()) {
        records->Info("Version Different");
        records->Info("Last Version : " + _version +
                      " // Apllication Version : " + applicationVersion);
    }
    // Replaced only after logging, which still needs the old text.
    _version = applicationVersion;
    SaveData();
}

}  // namespace tarvolin
