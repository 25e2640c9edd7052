/*
 * Advances the tutorial counter in memory, then saves the record.
 */
#include "game/state/TutorialData.h"

namespace tarvolin {

void DataManager::TutorialData::SetNextTutorial() {
    _currentTutoNum = _currentTutoNum + 1;
    SaveData();
}

}  // namespace tarvolin
