#pragma once

#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tarvolin {

// Base of the game's service objects: one instance each, found in the scene or made on first
// use. T derives from Singleton<T> and declares `static constexpr const char* kTypeName`.
template <class T>
class Singleton : public engine::Behaviour<T> {
public:
    static T& instance() {
        engine::Scene* scene = engine::Scene::active();
        // The instance belongs to the scene being played; another scene's copy is not it.
        if (T* live = _instance.get(); live && live->node().scene() == scene) return *live;
        _instance = nullptr;
        if (!scene) throw std::logic_error(std::string(T::kTypeName) + ".instance: no scene is running");
        auto found = scene->FindObjectsOfType<T>();
        if (found.size() == 1) {
            _instance = found.front();
        } else {
            // Several copies: none of them is trusted, a fresh one takes their place.
            for (T* copy : found) copy->node().RemoveComponent(*copy);
        }
        if (!_instance.get()) {
            engine::Node& node = scene->root().CreateChild(T::kTypeName);
            // Recorded before Awake runs, so a service that reaches itself while waking up
            // finds this copy instead of making another.
            auto made = std::make_unique<T>();
            _instance = made.get();
            node.AttachComponent(std::move(made));
        }
        return *_instance.get();
    }
    static bool exists() {
        T* live = _instance.get();
        return live && live->node().scene() == engine::Scene::active();
    }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace tarvolin
