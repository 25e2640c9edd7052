/*
 * Fills the canvas with the background colour when drawn, and converts points by combining the
 * scene's x and y with the camera node's depth.
 */
#include "engine/components/Camera.h"

#include "engine/backend/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 world = scene().ScreenToWorld(screen.xy());
    // With the node at z -10, a point of depth 4 lands at -6.
    return {world.x, world.y, node().WorldPosition().z + screen.z};
}

void Camera::Deserialize(const nlohmann::json& json, LoadContext& context) {
    Fields fields(json, context);
    fields.Read("background", background_);
    fields.Done();
}

void Camera::Draw(Renderer& renderer) { renderer.DrawBackground(background_); }

}  // namespace engine
