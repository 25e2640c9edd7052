#pragma once

#include "game/state/DataManager.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// The stored layout of the player record ("DataManager+UserData", 27 members).
class UserDataCodec {
public:
    static nrbf::Graph ToGraph(const DataManager::UserData& data);
    static DataManager::UserData FromGraph(const nrbf::Graph& graph);
};

}  // namespace tarvolin
