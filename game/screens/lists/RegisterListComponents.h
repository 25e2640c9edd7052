#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarvolin {

// The scrolling list's content and every row kind, by the names scene files use.
void RegisterListComponents(engine::ComponentRegistry& registry);

}  // namespace tarvolin
