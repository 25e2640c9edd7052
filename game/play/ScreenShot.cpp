/*
 * Keeps a screenshot key alive only in a development environment: Awake decides, and Update then
 * watches for the release of A.
 */
#include "game/play/ScreenShot.h"

#include "engine/backend/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/services/PluginManager.h"

namespace tarvolin {

void ScreenShot::Awake() {
    const engine::Platform* platform = runtime().platform;
    // Having no platform at all counts as not being in development.
    if (!platform || !platform->IsDevelopmentEnvironment()) {
        SetEnabled(false);  // gone at the end of this frame, silent until then
        scene().Destroy(node());
    }
}

void ScreenShot::Update(float) {
    if (runtime().input.GetKeyUp(engine::Key::A)) PluginManager::instance().ShareScreenshotWithText("");
}

}  // namespace tarvolin
