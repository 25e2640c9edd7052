#pragma once

namespace engine {

class ComponentRegistry;

// Makes the engine's own components (Image, Text, Camera, Canvas) known to scene files.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
