#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

namespace tarvolin {

// The first node of a pool that rests (is hidden) and still exists, in list order; null when
// every one is out.
engine::Node* FirstResting(const std::vector<engine::Handle<engine::Node>>& pool);

// Destroys every node of the list at once. The list is emptied first, so a node's teardown
// never sees it half-emptied; nodes already gone are skipped. Without a scene it only empties.
void DestroyAllNow(engine::Scene* scene, std::vector<engine::Handle<engine::Node>>& nodes);

}  // namespace tarvolin
