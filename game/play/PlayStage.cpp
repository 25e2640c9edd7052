/*
 * Builds a play field that can be stepped by hand, from the asset roots and the backend up to an
 * opened game screen. The constructor wires the services into one runtime, loads the balance
 * tables and makes the scene with its camera and canvas. From there each step pulls in the one
 * before it: opening the game view makes the controller, which first has the screens loaded and
 * the record raised. The tables and the player record are reached through GameData and DataManager
 * rather than held by the stage, so they are shared across the process.
 */
#include "game/play/PlayStage.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/components/Camera.h"
#include "game/GameComponents.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/state/UserData.h"

namespace tarvolin {
namespace {
constexpr const char* kGameScreen = "Scene/GameView";

// `level` within a table of `rows` rows.
std::int32_t Within(int level, std::size_t rows) {
    // Gives a row index: level 3 of 10 rows stays 3, and kTopLevel becomes 9. The callers pass
    // only levels above zero; the table needs at least one row, since `rows - 1` is unsigned.
    return static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(level), rows - 1));
}
}  // namespace

std::vector<std::filesystem::path> PlayStage::AssetRoots(std::vector<std::filesystem::path> extra) {
    extra.emplace_back(TARVOLIN_ASSET_DIR);
    extra.emplace_back(TARVOLIN_GENERATED_ASSET_DIR);  // the sounds
    return extra;
}

// The initialisers read `options_`, not the parameter, which has been moved from by then.
PlayStage::PlayStage(Options options)
    : options_(std::move(options)),
      resources_(AssetRoots(options_.extraAssetRoots)),
      log_(options_.log),
      backend_(options_.backend ? options_.backend(resources_, log_)
                                : std::make_unique<engine::HeadlessBackend>()),
      templates_(resources_, registry_),
      random_(options_.seed),
      clock_(options_.clockStart) {
    RegisterGameComponents(registry_);
    // The runtime holds pointers into this stage, and is filled before the scene and the
    // application take it.
    runtime_.resources = &resources_;
    runtime_.preferences = &preferences_;
    runtime_.log = &log_;
    runtime_.random = &random_;
    runtime_.clock = &clock_;
    runtime_.audio = options_.audio ? options_.audio : &backend_->audio();
    runtime_.registry = &registry_;
    runtime_.templates = &templates_;
    runtime_.onError = [this](const std::string& message) { log_.Error(message); };
    GameData::Load(resources_);

    scene_ = std::make_unique<engine::Scene>(runtime_);
    app_ = std::make_unique<engine::Application>(*backend_, runtime_, *scene_);
    camera_ = &scene_->root().CreateChild("MainCamera");
    camera_->AddComponent<engine::Camera>();
    canvas_ = &scene_->root().CreateChild("MainCanvas");
    canvas_->rect().size = {720, 1280};
}

PlayStage::~PlayStage() {
    // The view goes first, then the application, then the scene they work on; the tables are
    // cleared only after all three are gone.
    gameView_.reset();
    app_.reset();
    scene_.reset();
    GameData::Clear();
}

engine::Node& PlayStage::Load(const std::string& path) {
    engine::LoadContext context(registry_, &resources_, path + ".json");
    return scene_->Add(engine::LoadNode(resources_.LoadJson(path), context), canvas_);
}

void PlayStage::LoadScreens() {
    if (!screens_.empty()) return;
    for (const std::string& path : options_.screens) screens_.emplace_back(path, &Load(path));
}

engine::Node& PlayStage::screen(const std::string& path) const {
    for (const auto& [name, node] : screens_)
        if (name == path) return *node;
    throw std::logic_error("PlayStage: the screen " + path + " is not loaded");
}

PlayController& PlayStage::AddController() {
    if (controller_) return *controller_;
    LoadScreens();
    // The record is raised before the controller exists, so the controller is built over the
    // levels asked for.
    RaiseRecord();
    controller_ = &scene_->root()
                       .CreateChild("PlayController")
                       .AddComponent<PlayController>(
                           PlayController::Scenery{canvas_, &screen(kGameScreen), camera_});
    // Found by the accessor from now on, as the one start-up would have made.
    PlayController::instance();
    return *controller_;
}

GameView& PlayStage::OpenGameView() {
    if (gameView_) return *gameView_;
    PlayController& play = AddController();
    gameView_ = std::make_unique<GameView>(screen(kGameScreen), GameView::Services{&play, &play});
    gameView_->Open();
    return *gameView_;
}

void PlayStage::RaiseRecord() {
    const RecordLevel level = options_.record;
    if (level.looks <= 0 && level.supportWeapons <= 0) return;
    UserData& r = record();
    if (level.looks > 0) {
        // Level and equipped look are set together, each clamped to its own table, so one `looks`
        // value fits tables of different lengths.
        r.heroBulletLevel = r.heroEquippedBulletCostume =
            Within(level.looks, GameData::heroBulletList.size());
        r.heroCostumeLevel = r.heroEquippedCostume =
            Within(level.looks, GameData::heroCostumeList.size());
        r.heroWeaponLevel = r.heroEquippedWeaponCostume =
            Within(level.looks, GameData::heroWeaponList.size());
        r.steelSheetLevel = r.steelSheetEquippedCostume =
            Within(level.looks, GameData::steelSheetList.size());
        r.lastWeaponLevel = r.lastWeaponEquippedCostume =
            Within(level.looks, GameData::lastWeaponList.size());
    }
    // Support weapons are capped by `maxLevel`, not by a row count: asking for 20 where the
    // maximum is 15 gives 15.
    if (level.supportWeapons > 0)
        for (std::size_t i = 0; i < r.weaponLevels.size(); ++i)
            r.weaponLevels[i] = std::min(level.supportWeapons, GameData::weaponList[i].maxLevel);
}

void PlayStage::Frame(float dt, const std::filesystem::path& png) {
    // The clock moves first, so code run by this frame already reads the new time.
    clock_.Advance(dt);
    app_->RunFrame(dt, !png.empty(), png);
}

void PlayStage::Tap(engine::Vec2 at, int finger) {
    runtime_.input.PushPointer({engine::PointerEvent::Type::Down, finger, at});
    runtime_.input.PushPointer({engine::PointerEvent::Type::Up, finger, at});
}

PlayStage::UserData& PlayStage::record() const { return DataManager::instance().userData(); }

PlayController& PlayStage::controller() const {
    if (!controller_) throw std::logic_error("PlayStage: no play controller yet");
    return *controller_;
}

}  // namespace tarvolin
