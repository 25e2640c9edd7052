#pragma once

#include <memory>

#include "engine/app/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameApp.h"

namespace engine {
class Backend;
class Log;
class Preferences;
}  // namespace engine

namespace tarvolin {

// One run of the game: the engine's services wired to a backend, a store and a log, and the
// main scene. The program and the tests make it the same way; only the store and backend differ.
class GameSession {
public:
    // `dataFolder` receives screenshots and analytics; empty keeps nothing on disk.
    GameSession(const GameOptions& options, engine::Backend& backend, engine::Preferences& preferences,
                engine::Log& log, std::filesystem::path dataFolder = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads "Scene/Main"; the boot object brings the game up while it is added.
    void Boot();
    // Plays until the game quits, the window closes or the frame budget is used; `input`, when
    // given, records or replays the frames' input.
    long Run(engine::FrameInputHook* input = nullptr);
    // The same run for a host that owns the loop: Start once, Step on each of the host's
    // callbacks until it returns false (it never waits, and runs a frame only when one is due, so
    // the game keeps real time however often it is called), Finish once; Finish returns the
    // number of frames run.
    void Start(engine::FrameInputHook* input = nullptr);
    bool Step();
    long Finish();
    // The host's program is out of sight: no frames, no sound, no time made up on return.
    void SetPaused(bool paused);
    // One frame of `dt` seconds (tests drive the game frame by frame).
    void Frame(float dt);

    engine::Scene& scene() { return *scene_; }
    const engine::Scene& scene() const { return *scene_; }
    engine::Runtime& runtime() { return runtime_; }
    const engine::Runtime& runtime() const { return runtime_; }
    engine::Random& random() { return random_; }
    const engine::Application& application() const { return *app_; }

private:
    // The game's clock is the scene's time, never the wall clock, so a run depends only on its
    // seed and input: paced, unpaced and headless runs all see the same times.
    class SceneClock : public engine::Clock {
    public:
        explicit SceneClock(const engine::Runtime& runtime) : runtime_(runtime) {}
        double Seconds() const override;

    private:
        const engine::Runtime& runtime_;
    };

    engine::RunOptions RunOptionsWith(engine::FrameInputHook* input) const;

    GameOptions options_;
    engine::Backend& backend_;
    engine::Platform platform_;
    engine::Random random_;
    engine::Resources resources_;
    engine::ComponentRegistry registry_;
    engine::TemplateStore templates_;
    SceneClock clock_;
    engine::Runtime runtime_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace tarvolin
