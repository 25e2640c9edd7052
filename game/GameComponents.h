#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarvolin {

// Every component type that the game's scene and template files may name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace tarvolin
