/*
 * Converts the tutorial record to and from a graph whose root follows the TutorialData layout.
 */
#include "game/state/TutorialDataCodec.h"

#include "game/state/RecordGraphBuilder.h"
#include "game/state/RecordGraphReader.h"
#include "game/state/RecordLayouts.h"
#include "game/state/TutorialData.h"

namespace tarvolin {

nrbf::Graph TutorialDataCodec::ToGraph(const DataManager::TutorialData& d) {
    RecordGraphBuilder b;
    return b.Finish(RecordLayouts::TutorialData(), {nrbf::Value::Int32(d._currentTutoNum)});
}

DataManager::TutorialData TutorialDataCodec::FromGraph(const nrbf::Graph& graph) {
    RecordGraphReader r(graph);
    const auto& m = r.Root(RecordLayouts::TutorialData(), "TutorialData").members;
    DataManager::TutorialData d;
    // Members are found by position: index 0 is where ToGraph puts the counter, so both must
    // change together.
    d._currentTutoNum = m[0].AsInt32();
    return d;
}

}  // namespace tarvolin
