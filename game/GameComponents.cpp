/*
 * Fills a registry with the engine's, the animation and the game's own component types;
 * GameSession calls it while being constructed, before Boot loads the main scene and its nodes are
 * built from that registry.
 */
#include "game/GameComponents.h"

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RegisterEngineComponents.h"
#include "game/core/GameMaster.h"
#include "game/play/RegisterPlayComponents.h"
#include "game/screens/lists/RegisterListComponents.h"
#include "game/sound/SoundPlayer.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    engine::RegisterAnimationComponents(registry);
    registry.Register<GameMaster>();
    registry.Register<SoundPlayer>();
    registry.Register<UIButton>();
    RegisterPlayComponents(registry);
    RegisterListComponents(registry);
}

}  // namespace tarvolin
