#include "PreviewStage.h"

#include "engine/components/Camera.h"
#include "game/GameComponents.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"

PreviewStage::PreviewStage()
    : resources_({std::filesystem::path(TARVOLIN_ASSET_DIR), TARVOLIN_GENERATED_ASSET_DIR}),
      log_({.file = std::nullopt, .toStderr = true}),
      backend_({.hidden = true,
                .software = true,
                .audio = false,
                .resources = &resources_,
                .log = &log_}),
      templates_(resources_, registry_),
      random_(7) {
    tarvolin::RegisterGameComponents(registry_);
    runtime_.resources = &resources_;
    runtime_.preferences = &prefs_;
    runtime_.log = &log_;
    runtime_.random = &random_;
    runtime_.clock = &clock_;
    runtime_.audio = &backend_.audio();
    runtime_.registry = &registry_;
    runtime_.templates = &templates_;
    runtime_.onError = [this](const std::string& m) { log_.Error(m); };
    tarvolin::GameData::Load(resources_);

    scene_ = std::make_unique<engine::Scene>(runtime_);
    app_ = std::make_unique<engine::Application>(backend_, runtime_, *scene_);
    camera_ = &scene_->root().CreateChild("MainCamera");
    camera_->AddComponent<engine::Camera>().SetBackgroundColor(engine::Color::White());
    canvas_ = &scene_->root().CreateChild("MainCanvas");
    canvas_->rect().size = {720, 1280};
}

engine::Node& PreviewStage::Load(const std::string& path) {
    engine::LoadContext context(registry_, &resources_, path + ".json");
    return scene_->Add(engine::LoadNode(resources_.LoadJson(path), context), canvas_);
}

tarvolin::PlayController& PreviewStage::AddPlayController(engine::Node& hud) {
    return scene_->root()
        .CreateChild("PlayController")
        .AddComponent<tarvolin::PlayController>(
            tarvolin::PlayController::Scenery{canvas_, &hud, camera_});
}

void PreviewStage::Frame(float dt, const std::filesystem::path& png) {
    app_->RunFrame(dt, !png.empty(), png);
}
