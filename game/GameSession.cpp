#include "game/GameSession.h"

#include "engine/backend/Backend.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"
#include "game/ScriptedTapper.h"

namespace tarvolin {

double GameSession::SceneClock::Seconds() const { return runtime_.time.time; }

// Members are initialised in the order the header declares them, so clock_ receives runtime_
// before that is constructed. This works because SceneClock only keeps the reference and reads it
// later, in Seconds.
GameSession::GameSession(const GameOptions& options, engine::Backend& backend,
                         engine::Preferences& preferences, engine::Log& log,
                         std::filesystem::path dataFolder)
    : options_(options),
      backend_(backend),
      platform_({.developmentEnvironment = options.development, .applicationVersion = TARVOLIN_VERSION}),
      random_(options.seed.value_or(engine::Random::ClockSeed())),
      resources_(options.assetRoots),
      templates_(resources_, registry_),
      clock_(runtime_) {
    RegisterGameComponents(registry_);
    runtime_.resources = &resources_;
    runtime_.preferences = &preferences;
    runtime_.log = &log;
    runtime_.random = &random_;
    runtime_.platform = &platform_;
    runtime_.clock = &clock_;
    runtime_.audio = &backend.audio();
    runtime_.registry = &registry_;
    runtime_.templates = &templates_;
    runtime_.dataFolder = std::move(dataFolder);
    runtime_.onError = [&log](const std::string& message) { log.Error(message); };
    // Comes after runtime_ is filled in, and before the application, which needs the scene.
    scene_ = std::make_unique<engine::Scene>(runtime_);
    app_ = std::make_unique<engine::Application>(backend_, runtime_, *scene_);
}

GameSession::~GameSession() {
    // The application was built on the scene, so it goes first; both go before the services that
    // runtime_ points to.
    app_.reset();
    scene_.reset();
}

void GameSession::Boot() {
    // The scene's own nodes are added before the tapper, which is created only when taps or
    // presses were asked for.
    engine::LoadSceneInto(*scene_, "Scene/Main", registry_, resources_);
    if (options_.tapsPerSecond > 0 || !options_.presses.empty())
        scene_->root().CreateChild("ScriptedTapper").AddComponent<ScriptedTapper>(
            options_.tapsPerSecond, options_.presses);
}

engine::RunOptions GameSession::RunOptionsWith(engine::FrameInputHook* input) const {
    return {.maxFrames = options_.frames,
            .screenshot = options_.screenshot,
            .paced = !options_.unpaced,
            .input = input};
}

long GameSession::Run(engine::FrameInputHook* input) { return app_->Run(RunOptionsWith(input)); }

void GameSession::Start(engine::FrameInputHook* input) { app_->Start(RunOptionsWith(input)); }

bool GameSession::Step() { return app_->StepWhenDue(); }

void GameSession::SetPaused(bool paused) { app_->SetPaused(paused); }

long GameSession::Finish() { return app_->Finish(); }

void GameSession::Frame(float dt) { app_->RunFrame(dt); }

}  // namespace tarvolin
