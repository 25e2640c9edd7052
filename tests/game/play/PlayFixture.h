#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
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
#include "game/data/GameData.h"
#include "game/play/HeroBullet.h"
#include "game/play/HeroWeapon.h"
#include "game/play/PlayController.h"
#include "game/play/PlayStage.h"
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
        : stage({.extraAssetRoots = std::move(extraRoots),
                 .seed = 20240611,
                 .clockStart = clockStart}) {}

    static std::vector<std::filesystem::path> Roots(std::vector<std::filesystem::path> extra) {
        return tarvolin::PlayStage::AssetRoots(std::move(extra));
    }

    // Start-up: the play field and the game screen in the canvas, the record loaded, the
    // controller created (which hides the field and checks every template).
    tarvolin::PlayController& Build() {
        stage.LoadScreens();
        playView = &stage.screen("Scene/PlayView");
        gameView = &stage.screen("Scene/GameView");
        data = &tarvolin::DataManager::instance();
        controller = &stage.AddController();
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

    void Frame(float dt = kFrame) { stage.Frame(dt); }
    void Seconds(double seconds, float dt = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }
    // Steps until no tween runs (every flight has landed), at most `limit` seconds.
    void Land(double limit = 5) {
        for (double t = 0; t < limit && engine::Tweens(scene).RunningCount() > 0; t += kFrame)
            Frame();
    }
    void Tap(engine::Vec2 at = {360, 700}, int finger = 0) { stage.Tap(at, finger); }

    size_t ShownBullets() const {
        size_t n = 0;
        for (const auto& b : hero().bulletList) n += b && b->activeSelf();
        return n;
    }

    tarvolin::PlayStage stage;
    engine::ComponentRegistry& registry = stage.registry();
    engine::Resources& resources = stage.resources();
    engine::TemplateStore& templates = stage.templates();
    engine::MemoryPreferences& prefs = stage.preferences();
    engine::Log& log = stage.log();
    engine::Random& random = stage.random();
    engine::FakeClock& clock = stage.clock();
    engine::Runtime& runtime = stage.runtime();
    engine::Scene& scene = stage.scene();
    engine::Node& camera = stage.camera();
    engine::Node& canvas = stage.canvas();
    engine::Node* playView = nullptr;
    engine::Node* gameView = nullptr;
    tarvolin::DataManager* data = nullptr;
    tarvolin::PlayController* controller = nullptr;
};
