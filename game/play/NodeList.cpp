/*
 * Finds free nodes in a pool and destroys whole pools, checking each handle before use because its
 * node may be gone.
 */
#include "game/play/NodeList.h"

#include "engine/scene/Scene.h"

namespace tarvolin {

engine::Node* FirstResting(const std::vector<engine::Handle<engine::Node>>& pool) {
    for (const auto& handle : pool)
        if (engine::Node* n = handle.get(); n && !n->activeSelf()) return n;
    return nullptr;
}

void DestroyAllNow(engine::Scene* scene, std::vector<engine::Handle<engine::Node>>& nodes) {
    std::vector<engine::Handle<engine::Node>> doomed;
    doomed.swap(nodes);
    if (!scene) return;
    // Checked one by one as the loop reaches them, since destroying one node may take a later one
    // with it.
    for (auto& handle : doomed)
        if (engine::Node* n = handle.get(); n && !n->destroyed()) scene->DestroyImmediate(*n);
}

}  // namespace tarvolin
