#pragma once

#include "game/state/DataManager.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// The stored layout of the tutorial record ("DataManager+TutorialData").
class TutorialDataCodec {
public:
    static nrbf::Graph ToGraph(const DataManager::TutorialData& data);
    static DataManager::TutorialData FromGraph(const nrbf::Graph& graph);
};

}  // namespace tarvolin
