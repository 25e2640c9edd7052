#pragma once

#include <cstdint>

#include "game/state/DataHandler.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialDataCodec.h"

namespace tarvolin {

// Remembers whether the tutorial has been finished: 0 before it, 1 after.
class DataManager::TutorialData : public DataHandler<DataManager::TutorialData> {
public:
    static constexpr const char* kKey = "TutorialData";
    using Codec = TutorialDataCodec;

    TutorialData() = default;

    int32_t _currentTutoNum = 0;

    int32_t currentTutoNum() const { return _currentTutoNum; }
    // Moves the progress on by one and saves the record.
    void SetNextTutorial();
};

}  // namespace tarvolin
