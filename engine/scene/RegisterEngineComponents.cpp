/*
 * Registers the engine's component types with the registry the caller passes in, one templated
 * call per type, so a further engine component needs its own include and Register line here.
 */
#include "engine/scene/RegisterEngineComponents.h"

#include "engine/components/Camera.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/RectMask.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Camera>();
    registry.Register<Canvas>();
    registry.Register<RectMask>();
    registry.Register<ScrollView>();
}

}  // namespace engine
