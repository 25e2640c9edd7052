#include "game/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/core/GameMaster.h"

namespace tarvolin {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameMaster>();
}

}  // namespace tarvolin
