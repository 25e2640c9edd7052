/*
 * Builds each screen on its own node under the main canvas. GameMaster::instance must be set
 * before Awake runs, as the canvas is taken from it, and each node is looked up by a fixed name.
 */
#include "game/screens/ViewManager.h"

#include "game/core/GameMaster.h"

namespace tarvolin {

void ViewManager::Awake() {
    engine::Node& canvas = GameMaster::instance->mainCanvas();
    logoView = std::make_unique<LogoView>(canvas.Find("LogoView"));
    tutoView = std::make_unique<TutorialView>(canvas.Find("TutorialView"));
    rewardPopup = std::make_unique<RewardPopup>(canvas.Find("RewardPopup"));
    gameView = std::make_unique<GameView>(canvas.Find("GameView"));
    menuView = std::make_unique<MenuView>(canvas.Find("MenuView"));
    upgradeView = std::make_unique<UpgradeView>(canvas.Find("UpgradeView"));
    achievementsView = std::make_unique<AchievementsView>(canvas.Find("AchievementsView"));
}

}  // namespace tarvolin
