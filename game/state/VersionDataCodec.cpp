/*
 * Converts the version record to and from a graph whose root has four members. Both directions
 * rely on the same positions, 0 to 3, so a change to the order must be made in ToGraph, FromGraph
 * and the layout alike.
 */
#include "game/state/VersionDataCodec.h"

#include "game/state/RecordGraphBuilder.h"
#include "game/state/RecordGraphReader.h"
#include "game/state/RecordLayouts.h"
#include "game/state/VersionData.h"

namespace tarvolin {

using nrbf::Value;

nrbf::Graph VersionDataCodec::ToGraph(const DataManager::VersionData& d) {
    RecordGraphBuilder b;
    std::vector<Value> m;
    m.push_back(b.String(d._version));
    m.push_back(b.StringList(d.updateVersions));
    m.push_back(Value::Boolean(d._lastVersionSet));
    m.push_back(b.OptionalString(d._lastVersion));
    return b.Finish(RecordLayouts::VersionData(), std::move(m));
}

DataManager::VersionData VersionDataCodec::FromGraph(const nrbf::Graph& graph) {
    RecordGraphReader r(graph);
    const auto& m = r.Root(RecordLayouts::VersionData(), "VersionData").members;
    DataManager::VersionData d{DataManager::VersionData::Stored{}};
    // A null version reads as empty text: it differs from every running version.
    d._version = r.String(m[0], "VersionData._version").value_or("");
    d.updateVersions = r.StringList(m[1], "VersionData.updateVersions");
    d._lastVersionSet = m[2].AsBool();
    // Kept as an optional, unlike _version above, so a null stays distinct from an empty text.
    d._lastVersion = r.String(m[3], "VersionData._lastVersion");
    return d;
}

}  // namespace tarvolin
