#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/DataManager.h"

namespace engine {
class Application;
class Audio;
}  // namespace engine

namespace tarvolin {

class GameView;
class PlayController;

// The play field as start-up lays it out, without the rest of the game: the game's tables and
// components, the engine's services on a backend (headless unless another is given), a fresh
// record in an in-memory store, a seeded random source, a fake clock that each frame moves, and
// the main camera and the 720x1280 canvas the screens load under. Tests, benchmarks and the
// preview tools build the field here and step it frame by frame.
class PlayStage {
public:
    // Makes the backend frames are drawn on; it may keep the stage's resources and log.
    using BackendMaker =
        std::function<std::unique_ptr<engine::Backend>(const engine::Resources&, engine::Log&)>;

    // A level past a table's end stands for its last row.
    static constexpr int kTopLevel = std::numeric_limits<int>::max();

    // Where the player record starts: every look family at `looks` (the level and the equipped
    // look alike), every support weapon at `supportWeapons`. Zero leaves the fresh record.
    struct RecordLevel {
        int looks = 0;
        int supportWeapons = 0;
    };

    struct Options {
        // Searched before the game's own asset folders.
        std::vector<std::filesystem::path> extraAssetRoots{};
        // Loaded under the canvas in this order; "Scene/GameView" is the game screen.
        std::vector<std::string> screens{"Scene/PlayView", "Scene/GameView"};
        std::uint64_t seed = 1;
        double clockStart = 0;
        RecordLevel record{};
        engine::Log::Options log{.file = std::nullopt, .toStderr = false, .capture = true};
        // Null: the headless backend, which draws nothing.
        BackendMaker backend{};
        // Null: the backend's own sound device. Not owned.
        engine::Audio* audio = nullptr;
    };

    using UserData = DataManager::UserData;

    // The asset folders of a stage: `extra` first, then the game's own.
    static std::vector<std::filesystem::path> AssetRoots(
        std::vector<std::filesystem::path> extra = {});

    explicit PlayStage(Options options);
    PlayStage() : PlayStage(Options{}) {}
    ~PlayStage();
    PlayStage(const PlayStage&) = delete;
    PlayStage& operator=(const PlayStage&) = delete;

    // Loads a scene file ("Scene/PlayView") as the canvas's next child.
    engine::Node& Load(const std::string& path);
    // Loads the screens of the options, once.
    void LoadScreens();
    // As start-up does: the screens loaded, the record at its level, the play controller made
    // over the field and the game screen (which hides the field and checks every template).
    PlayController& AddController();
    // The game screen's own behaviour over "Scene/GameView", opened, told of items by the
    // controller; made once.
    GameView& OpenGameView();

    // One frame of `dt` seconds on the backend; with `png` set, the drawn frame is written there.
    void Frame(float dt, const std::filesystem::path& png = {});
    // A press and release at a point of the canvas, seen by the next frame.
    void Tap(engine::Vec2 at, int finger = 0);

    // A screen loaded by LoadScreens, by its path.
    engine::Node& screen(const std::string& path) const;
    UserData& record() const;
    PlayController& controller() const;

    engine::Scene& scene() { return *scene_; }
    engine::Runtime& runtime() { return runtime_; }
    engine::Node& camera() { return *camera_; }
    engine::Node& canvas() { return *canvas_; }
    engine::Backend& backend() { return *backend_; }
    engine::Resources& resources() { return resources_; }
    engine::ComponentRegistry& registry() { return registry_; }
    engine::TemplateStore& templates() { return templates_; }
    engine::MemoryPreferences& preferences() { return preferences_; }
    engine::Log& log() { return log_; }
    engine::Random& random() { return random_; }
    engine::FakeClock& clock() { return clock_; }

private:
    void RaiseRecord();

    Options options_;
    engine::Resources resources_;
    engine::Log log_;
    // Made before the scene and gone after it: the scene's textures and sounds live on it.
    std::unique_ptr<engine::Backend> backend_;
    engine::ComponentRegistry registry_;
    engine::TemplateStore templates_;
    engine::MemoryPreferences preferences_;
    engine::Random random_;
    engine::FakeClock clock_;
    engine::Runtime runtime_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Application> app_;
    engine::Node* camera_ = nullptr;
    engine::Node* canvas_ = nullptr;
    std::vector<std::pair<std::string, engine::Node*>> screens_;
    PlayController* controller_ = nullptr;
    std::unique_ptr<GameView> gameView_;
};

}  // namespace tarvolin
