#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/data/GameData.h"
#include "game/play/HeroBullet.h"
#include "game/play/HeroWeapon.h"
#include "game/play/PlayController.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"

namespace tarvolin {
inline void PrintTo(const BigInteger& value, std::ostream* os) { *os << value.ToString(); }
}  // namespace tarvolin

// The shipped play field: the real balance tables, templates and scenes, an in-memory store, a
// seeded random source and a fake clock, stepped frame by frame. Nothing is started until a
// test asks: Build() makes the controller (as start-up does), Play() opens the field.
class PlayTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 40;
    using UserData = tarvolin::DataManager::UserData;

    explicit PlayTest(std::vector<std::filesystem::path> extraRoots = {},
                      double clockStart = 1000.0)
        : resources(Roots(std::move(extraRoots))),
          templates(resources, registry),
          random(20240611),
          clock(clockStart) {
        tarvolin::RegisterGameComponents(registry);
        runtime.resources = &resources;
        runtime.preferences = &prefs;
        runtime.log = &log;
        runtime.random = &random;
        runtime.clock = &clock;
        runtime.audio = &audio;
        runtime.registry = &registry;
        runtime.templates = &templates;
        tarvolin::GameData::Load(resources);
        canvas.rect().size = {720, 1280};
        camera.AddComponent<engine::Camera>();
    }
    ~PlayTest() override { tarvolin::GameData::Clear(); }

    static std::vector<std::filesystem::path> Roots(std::vector<std::filesystem::path> extra) {
        extra.emplace_back(std::filesystem::path(TARVOLIN_SOURCE_DIR) / "assets");
        extra.emplace_back(std::filesystem::path(TARVOLIN_BINARY_DIR) / "assets");  // the sounds
        return extra;
    }

    engine::Node& LoadUnderCanvas(const std::string& scenePath) {
        engine::LoadContext context(registry, &resources, scenePath + ".json");
        return scene.Add(engine::LoadNode(resources.LoadJson(scenePath), context), &canvas);
    }

    // Start-up: the play field and the game screen in the canvas, the record loaded, the
    // controller created (which hides the field and checks every template).
    tarvolin::PlayController& Build() {
        playView = &LoadUnderCanvas("Scene/PlayView");
        gameView = &LoadUnderCanvas("Scene/GameView");
        data = &tarvolin::DataManager::instance();
        controller = &scene.root()
                          .CreateChild("PlayController")
                          .AddComponent<tarvolin::PlayController>(
                              tarvolin::PlayController::Scenery{&canvas, gameView, &camera});
        // Found by the accessor from now on, as the one start-up would have made.
        EXPECT_EQ(&tarvolin::PlayController::instance(), controller);
        return *controller;
    }
    tarvolin::PlayController& Play() {
        if (!controller) Build();
        controller->Play();
        return *controller;
    }

    UserData& record() const { return data->userData(); }
    tarvolin::HeroWeapon& hero() const { return *controller->heroWeapon; }

    void Frame(float dt = kFrame) {
        clock.Advance(dt);
        scene.Step(dt);
        scene.EndFrame();
    }
    void Seconds(double seconds, float dt = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }
    // Steps until no tween runs (every flight has landed), at most `limit` seconds.
    void Land(double limit = 5) {
        for (double t = 0; t < limit && engine::Tweens(scene).RunningCount() > 0; t += kFrame)
            Frame();
    }
    void Tap(engine::Vec2 at = {360, 700}, int finger = 0) {
        runtime.input.PushPointer({engine::PointerEvent::Type::Down, finger, at});
        runtime.input.PushPointer({engine::PointerEvent::Type::Up, finger, at});
    }

    size_t ShownBullets() const {
        size_t n = 0;
        for (const auto& b : hero().bulletList) n += b && b->activeSelf();
        return n;
    }

    engine::ComponentRegistry registry;
    engine::Resources resources;
    engine::TemplateStore templates;
    engine::MemoryPreferences prefs;
    engine::Log log{engine::Log::Options{.file = std::nullopt, .toStderr = false, .capture = true}};
    engine::Random random;
    engine::FakeClock clock;
    engine::RecordingAudio audio;
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    engine::Node& camera = scene.root().CreateChild("MainCamera");
    engine::Node& canvas = scene.root().CreateChild("MainCanvas");
    engine::Node* playView = nullptr;
    engine::Node* gameView = nullptr;
    tarvolin::DataManager* data = nullptr;
    tarvolin::PlayController* controller = nullptr;
};
