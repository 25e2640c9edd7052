#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/screens/lists/ContentsRoot.h"
#include "game/state/DataManager.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

// One achievement's row: its subject, a star per step (coloured once claimed), the progress
// toward the current step, the step's reward and the claim button; after the last step only
// the subject, the stars and a button that reads "모든 단계 달성".
class AchievementsContents : public engine::Behaviour<AchievementsContents, ContentsRoot> {
public:
    static constexpr const char* kTypeName = "AchievementsContents";

    AchievementsContents() = default;
    AchievementsContents(const AchievementsContents& other);  // authored settings only

    bool isMax = false;
    int32_t prevClearPoint = 0;
    int32_t clearPoint = 0;
    engine::Node* percentRoot = nullptr;
    engine::Node* rewardButton = nullptr;
    engine::Image* imageGauge = nullptr;
    engine::Text* percentText = nullptr;
    engine::Node* defaultText = nullptr;

    void SetIndex(int32_t num) override;
    void RefreshContents() override;
    void RefreshButtons(int32_t point);
    void OnReward();

    static DataManager::UserData& userData();

    // The gauge's share of the way from the previous step's clear point to the current one,
    // never below empty or above full.
    static float GaugeFill(int32_t point, int32_t from, int32_t to);

private:
    void ColourStars(int32_t stepCount, int32_t claimed) const;

    std::array<engine::Text*, 3> rewardCounts_{};
    std::array<engine::Node*, 3> rewardPictures_{};
    engine::Text* buttonLabel_ = nullptr;
};

}  // namespace tarvolin
