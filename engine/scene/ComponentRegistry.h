#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

// Makes components from the type names that scene and template files use.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

    // Null for a name nobody registered.
    std::unique_ptr<Component> Create(std::string_view type) const {
        auto it = factories_.find(type);
        return it == factories_.end() ? nullptr : it->second();
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
