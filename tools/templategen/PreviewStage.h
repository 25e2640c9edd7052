#pragma once

#include <string>
#include <vector>

#include "game/play/PlayStage.h"

namespace engine {
class SdlBackend;
}

// What the preview tools draw on: the play stage over a hidden software window, its errors on
// stderr, a white background behind the canvas, and `screens` loaded under the canvas.
class PreviewStage : public tarvolin::PlayStage {
public:
    explicit PreviewStage(std::vector<std::string> screens = {"Scene/PlayView", "Scene/GameView"});
};
