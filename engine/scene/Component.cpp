/*
 * Connects a component to its scene through the node that holds it. Changes of the enabled flag
 * reach the scene only while that node is active. Timed routines go to the scene's RoutineRunner
 * with this component as their owner.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/routines/RoutineRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Copies only the enabled flag, so the copy does not take over the original's node.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Scene& Component::scene() const {
    if (!node_ || !node_->scene()) throw SceneError(std::string(TypeName()) + " is not in a scene");
    return *node_->scene();
}

Runtime& Component::runtime() const { return scene().runtime(); }

void Component::Deserialize(const nlohmann::json& fields, LoadContext& context) {
    // A type without authored fields still names the file and the place of a stray one.
    Fields(fields, context).Done();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even here, but the scene is not told.
    if (!node_ || !node_->scene() || !node_->activeInHierarchy()) return;
    if (enabled)
        node_->scene()->NotifyActivated(*this);
    else
        node_->scene()->CallOnDisable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && node_ && node_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    scene().System<RoutineRunner>().Start(*this, std::move(routine));
}

// Does nothing outside a scene, whereas StartCoroutine throws there.
void Component::StopAllCoroutines() {
    if (node_ && node_->scene()) node_->scene()->System<RoutineRunner>().StopAll(*this);
}

}  // namespace engine
