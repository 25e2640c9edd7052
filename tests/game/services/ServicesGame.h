#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "support/GameHarness.h"

namespace tarvolintest {

// A returning player on the game screen, the logo gone, in device or development mode.
class ServicesGame {
public:
    explicit ServicesGame(bool development = false) : game(development) {
        game.Boot();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        game.Quit();
        game.Boot();
        game.Seconds(2);
    }

    bool Shown(const std::string& screen) {
        engine::Node* root = game.canvas().TryFind(screen);
        return root && root->activeInHierarchy();
    }
    // A press and release at the centre of a control, then the frame that handles it.
    void Click(engine::Node& control) {
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    void Back() {
        game.PressKey(engine::Key::Escape);
        game.Frames(1);
    }

    GameHarness game;
};

}  // namespace tarvolintest
