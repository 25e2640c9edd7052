#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "game/core/BigInteger.h"
#include "game/screens/ViewRoot.h"
#include "game/state/DataManager.h"

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

namespace tarvolin {

// The heads-up screen over the play field: the steel counter, the item buttons with their
// counts and cool-down covers, the automatic-use switch, the ways to the other screens and
// their badges. It shows what the player record announces and never computes game values.
class GameView : public ViewRoot {
public:
    static constexpr float kItemCoolTime = 10.0f;

    // Where the screen's routines run and which play controller it tells about items. The
    // screen made by the screen manager runs them on the manager and uses the boot object's
    // controller; a test hands both over.
    struct Services {
        engine::Component* routineHost = nullptr;
        PlayController* play = nullptr;
    };

    explicit GameView(engine::Node& rootObj);
    GameView(engine::Node& rootObj, Services services);
    ~GameView() override;

    void Init();
    void SetListener();
    void RefreshAll();

    void RefreshSteelCount(const BigInteger& point);
    void RefreshItemCount(int32_t num, const BigInteger& point);
    void RefreshUpgradeIcon(int num, bool active);
    void RefreshUpgradeIconAll(bool active);
    void RefreshAchievementsIcon(bool active);
    // The "저장 실패" notice, shown while saves fail.
    void ShowSaveFailed(bool failing);
    // The notice of a save that could not be read, with the command that restores its kept
    // copy; shown when this run started a record fresh, until the player taps it.
    void ShowSaveUnreadable();
    void OnSaveUnreadableClose();

    void Open() override;
    void Close() override;
    void OnUpgrade();
    void OnAchievements();
    void OnMenu();
    void OnItem(int num);
    void OnAutoUseItem();

    engine::Routine WaitItemCoolTime(int num);
    engine::Routine AutoUseItem(unsigned generation);

    std::array<bool, 3> usingItem{};
    bool autoUseItem = false;

private:
    struct ItemButton {
        engine::Image* image = nullptr;
        engine::Image* cover = nullptr;
        engine::Node* coolTime = nullptr;
        engine::Text* coolTimeText = nullptr;
        engine::Text* count = nullptr;
    };

    void FindParts();
    engine::Component& routineHost() const;
    PlayController& play() const;
    DataManager::UserData& record() const;
    // The switch's face and label for automatic use on or off.
    void ShowAutoUse(bool on);

    Services services_;
    std::array<ItemButton, 3> items_{};
    engine::Text* steelCount_ = nullptr;
    engine::Text* autoUseLabel_ = nullptr;
    engine::Image* autoUseFace_ = nullptr;
    std::array<engine::Node*, 6> upgradeIcons_{};
    engine::Node* achievementsIcon_ = nullptr;
    engine::Node* saveFailed_ = nullptr;
    engine::Node* saveUnreadable_ = nullptr;
    std::string countText_;  // reused for every count label, so a hit allocates no text
    // Switching automatic use off ends the running routine at its next step; switching it on
    // again starts a new one with a new number, so only one ever acts.
    unsigned autoUseGeneration_ = 0;
    // Routines run on another object and may outlive this screen; they check this first.
    engine::Lifetime life_;
};

}  // namespace tarvolin
