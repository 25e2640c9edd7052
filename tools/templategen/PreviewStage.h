#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/MonotonicClock.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace tarvolin {
class PlayController;
}

// What the preview tools draw on: the engine's services over a hidden software window, the
// game's components and tables, a fresh record in memory, and a scene holding the main camera
// and the 720x1280 canvas that the screens load under, as the game lays them out.
class PreviewStage {
public:
    PreviewStage();
    PreviewStage(const PreviewStage&) = delete;
    PreviewStage& operator=(const PreviewStage&) = delete;

    // Loads a scene file ("Scene/PlayView") as the canvas's next child.
    engine::Node& Load(const std::string& path);
    // The play controller over the field and the game screen `hud`, as the game adds it.
    tarvolin::PlayController& AddPlayController(engine::Node& hud);
    // One frame of `dt` seconds; with `png` set, the drawn frame is written there.
    void Frame(float dt, const std::filesystem::path& png = {});

    engine::Scene& scene() { return *scene_; }
    engine::Runtime& runtime() { return runtime_; }
    engine::Node& canvas() { return *canvas_; }

private:
    engine::Resources resources_;
    engine::Log log_;
    engine::SdlBackend backend_;
    engine::ComponentRegistry registry_;
    engine::TemplateStore templates_;
    engine::MemoryPreferences prefs_;
    engine::Random random_;
    engine::MonotonicClock clock_;
    engine::Runtime runtime_;
    // Made once the runtime is wired; declared last, so they go before the services they use.
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Application> app_;
    engine::Node* camera_ = nullptr;
    engine::Node* canvas_ = nullptr;
};
