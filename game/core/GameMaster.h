#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace tarvolin {

class DataManager;
class ViewManager;
class PluginManager;
class PlayController;
class SoundManager;
class EscapeChecker;

// The boot object: brings the game up in a fixed order when the scene is created, opens the
// first screen when it starts, and saves the player record when the application quits.
class GameMaster : public engine::Behaviour<GameMaster> {
public:
    static constexpr const char* kTypeName = "GameMaster";
    static inline GameMaster* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    engine::Node& mainCanvas() const { return *mainCanvas_; }
    engine::Node& mainCamera() const { return *mainCamera_; }

    DataManager* dataManager = nullptr;
    ViewManager* viewManager = nullptr;
    PluginManager* pluginManager = nullptr;
    PlayController* playController = nullptr;
    SoundManager* soundManager = nullptr;
    EscapeChecker* escapeChecker = nullptr;

private:
    engine::Routine Opening();

    bool _logoShow = true;
    engine::Node* mainCanvas_ = nullptr;
    engine::Node* mainCamera_ = nullptr;
};

}  // namespace tarvolin
