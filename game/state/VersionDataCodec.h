#pragma once

#include "game/state/DataManager.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// The stored layout of the version record ("DataManager+VersionData").
class VersionDataCodec {
public:
    static nrbf::Graph ToGraph(const DataManager::VersionData& data);
    static DataManager::VersionData FromGraph(const nrbf::Graph& graph);
};

}  // namespace tarvolin
