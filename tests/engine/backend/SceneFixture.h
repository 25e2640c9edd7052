#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RegisterEngineComponents.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

// A scene with the engine's components registered, filled from JSON written in the test.
class SceneFixture {
public:
    SceneFixture() { engine::RegisterEngineComponents(registry); }

    // Adds a node tree given as JSON under the scene root (or `parent`) and returns it.
    engine::Node& Add(const std::string& json, engine::Node* parent = nullptr) {
        engine::LoadContext context(registry, nullptr, "test.json");
        return scene.Add(engine::LoadNode(nlohmann::json::parse(json), context), parent);
    }
    // The message of the error that loading `json` raises, or "" when it loads.
    std::string LoadError(const std::string& json) {
        engine::LoadContext context(registry, nullptr, "test.json");
        try {
            engine::LoadNode(nlohmann::json::parse(json), context);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    engine::ComponentRegistry registry;
    engine::Runtime runtime;
    engine::Scene scene{runtime};
};
