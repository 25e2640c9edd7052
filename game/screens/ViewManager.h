#pragma once

#include <memory>

#include "game/core/Singleton.h"
#include "game/screens/AchievementsView.h"
#include "game/screens/GameView.h"
#include "game/screens/LogoView.h"
#include "game/screens/MenuView.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/TutorialView.h"
#include "game/screens/UpgradeView.h"

namespace tarvolin {

// Owns every screen, built once and hidden from the scene's screen roots under the main canvas.
// Screen routines run on this object so they keep going while their screen is hidden.
class ViewManager : public Singleton<ViewManager> {
public:
    static constexpr const char* kTypeName = "ViewManager";

    void Awake() override;

    std::unique_ptr<LogoView> logoView;
    std::unique_ptr<TutorialView> tutoView;
    std::unique_ptr<RewardPopup> rewardPopup;
    std::unique_ptr<GameView> gameView;
    std::unique_ptr<MenuView> menuView;
    std::unique_ptr<UpgradeView> upgradeView;
    std::unique_ptr<AchievementsView> achievementsView;
};

}  // namespace tarvolin
