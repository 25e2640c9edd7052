/*
 * Turns a node by the same step on each update, whatever the frame time; the defaults, 1 × 10
 * degrees, make a full turn in 36 updates.
 */
#include "game/play/RotationLoop.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace tarvolin {

void RotationLoop::Update(float) {
    engine::Node& n = node();
    n.SetLocalRotation(n.localRotation() + direction * speed);
}

void RotationLoop::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("direction", direction);
    fields.Read("speed", speed);
    fields.Done();
}

}  // namespace tarvolin
