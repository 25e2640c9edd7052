/*
 * Sleeps, then resolves the handle afresh, since the node may have died or left its scene
 * meanwhile.
 */
#include "engine/routines/Routines.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Routine DestroyAfter(Handle<Node> node, double seconds) {
    co_await Seconds(seconds);
    if (Node* n = node.get(); n && !n->destroyed() && n->scene()) n->scene()->Destroy(*n);
}

}  // namespace engine
