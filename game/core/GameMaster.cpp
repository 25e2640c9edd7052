/*
 * Brings the game up when the scene wakes and picks its first screen. Waking finds the camera and
 * canvas nodes, loads the balance tables, sets the colours and then collects the services;
 * starting sets the frame pacing and runs the coroutine that opens a view through the view
 * manager. The service pointers filled on waking are what opening and quitting rely on.
 */
#include "game/core/GameMaster.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/ViewManager.h"
#include "game/services/PluginManager.h"
#include "game/sound/SoundManager.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"

namespace tarvolin {

void GameMaster::Deserialize(const nlohmann::json& fields, engine::LoadContext& context) {
    engine::Fields f(fields, context);
    f.Read("_logoShow", _logoShow);
    f.Done();
}

// The order matters: a service that instance() has to create here can wake up with the tables and
// colours already loaded.
void GameMaster::Awake() {
    instance = this;
    mainCamera_ = &scene().Find("MainCamera");
    mainCanvas_ = &scene().Find("MainCanvas");
    GameData::Load(*runtime().resources);
    ColorTemplete::SetupColorTemplete();
    dataManager = &DataManager::instance();
    viewManager = &ViewManager::instance();
    pluginManager = &PluginManager::instance();
    playController = &PlayController::instance();
    soundManager = &SoundManager::instance();
    escapeChecker = &EscapeChecker::instance();
}

void GameMaster::Start() {
    runtime().time.sleepTimeout = -1;
    runtime().time.targetFrameRate = 40;
    StartCoroutine(Opening());
}

engine::Routine GameMaster::Opening() {
    // A runtime without a platform counts as not development, so it opens the logo.
    const bool development = runtime().platform && runtime().platform->IsDevelopmentEnvironment();
    if (_logoShow || !development)
        viewManager->logoView->Open();
    else
        viewManager->gameView->Open();
    co_await engine::Frames(1);
}

void GameMaster::OnApplicationQuit() {
    // The pointer is still null if waking was cut short, for example by a table that failed to
    // load.
    if (dataManager) dataManager->userData().SaveData();
}

void GameMaster::OnDestroy() {
    // A GameMaster that woke later has taken over the pointer, and it must survive this one's
    // destruction.
    if (instance == this) instance = nullptr;
}

}  // namespace tarvolin
