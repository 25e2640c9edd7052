/*
 * Configures a play stage for drawing pictures without a visible window or sound. PreviewOptions
 * runs in the initialiser list because the base class needs its options before the constructor
 * body; the body then sets the camera's background, which needs the finished base. The seed is a
 * constant, so each run starts from the same one.
 */
#include "PreviewStage.h"

#include <memory>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/components/Camera.h"

namespace {
tarvolin::PlayStage::Options PreviewOptions(std::vector<std::string> screens) {
    return {.screens = std::move(screens),
            .seed = 7,
            .log = {.file = std::nullopt, .toStderr = true},
            .backend = [](const engine::Resources& resources, engine::Log& log) {
                return std::make_unique<engine::SdlBackend>(
                    engine::SdlBackend::Options{.hidden = true,
                                                .software = true,
                                                .audio = false,
                                                .resources = &resources,
                                                .log = &log});
            }};
}
}  // namespace

PreviewStage::PreviewStage(std::vector<std::string> screens)
    : PlayStage(PreviewOptions(std::move(screens))) {
    camera().RequireComponent<engine::Camera>().SetBackgroundColor(engine::Color::White());
}
