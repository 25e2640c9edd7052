#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarvolin {

// Makes the play field's components known to scene and template files.
void RegisterPlayComponents(engine::ComponentRegistry& registry);

}  // namespace tarvolin
