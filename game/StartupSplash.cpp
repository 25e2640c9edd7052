#include "game/StartupSplash.h"

#include "engine/backend/Backend.h"
#include "engine/backend/Renderer.h"
#include "engine/scene/Handle.h"

namespace tarvolin {

void ShowStartupSplash(engine::Backend& backend) {
    engine::Renderer* renderer = backend.renderer();
    if (!renderer) return;
    // The same backdrop and title as the first frame of "Scene/LogoView", which replaces this
    // picture as soon as the game has loaded.
    backend.BeginFrame();
    renderer->DrawBackground(engine::Color::White());
    const int backdrop = renderer->LoadTexture("Art/Logo/background", "start-up splash");
    renderer->DrawTexture(backdrop, engine::Affine2{}, {.size = {720, 1280}});
    engine::Lifetime owner;
    int slot = -1;
    renderer->DrawText(slot, owner,
                       {.text = "TARVOLIN",
                        .fontSize = 96,
                        .bold = true,
                        .color = engine::Color::White(),
                        .outline = {0x1B / 255.f, 0x24 / 255.f, 0x33 / 255.f, 1},
                        .size = {680, 120}},
                       engine::Affine2::Compose({0, -90}, 0, {1, 1}));
    backend.Present();
}

}  // namespace tarvolin
