#pragma once

namespace engine {

class ComponentRegistry;

// Makes the animator and the audio source known to scene and template files.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
