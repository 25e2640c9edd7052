#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "game/core/BigInteger.h"
#include "game/screens/OverlayView.h"
#include "game/widgets/Callback.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

class ContentActivator;
class UIButton;

// The achievements screen: the four lifetime counters, one row per achievement with its
// progress and claim button, the rewarded-video button, and the popup that lists what a claim
// or a video paid. It also runs the play-time clock, from start-up, whether shown or not.
class AchievementsView : public OverlayView {
public:
    static constexpr double kPlayTimeInterval = 60.0;  // seconds of game time per minute counted

    explicit AchievementsView(engine::Node& rootObj);
    ~AchievementsView() override;

    ContentActivator* AchievementsContentActivator = nullptr;
    engine::Text* touchText = nullptr;
    engine::Text* itemUseText = nullptr;
    engine::Text* steelText = nullptr;
    engine::Text* playTimeText = nullptr;
    engine::Node* achievementsRewardPopup = nullptr;

    void Init();
    void SetListener();
    void RefreshAll();

    void RefreshTouchCount(const BigInteger& count);
    void RefreshItemUseCount(const BigInteger& count);
    void RefreshMaxSteelCount(const BigInteger& count);
    void RefreshPlayTime(uint64_t time);
    // "<days>일 <hours>시간 <minutes>분" for a count of minutes.
    static std::string PlayTimeText(uint64_t minutes);
    void RefreshAchievementsContent(int32_t idx, int32_t point);

    void Open() override;
    void Close() override;
    void OnVideo();
    void OnReward(int32_t idx);

    void OnAchievementsRewardPopupOpen(int32_t idx);
    void OnAchievementsRewardPopupClose();
    // The video reward popup: opened when a rewarded video has been watched to the end.
    void OnVideoRewardPopupOpen();
    void OnVideroRewardPopupClose();

    engine::Routine PlayTimeCheck();

    // The item a reward letter names ("r", "b", "g" for 0, 1, 2), or -1 for any other letter,
    // which pays nothing and is shown nowhere.
    static int ItemOfLetter(std::string_view letter);

private:
    void ShowPopup(const Callback& close);
    void HidePopup(const Callback& close);
    void ResetPopupCounts();
    void SetPopupCount(int item, int32_t count);

    std::array<engine::Text*, 3> popupCounts_{};
    UIButton* popupClose_ = nullptr;
    // The clock runs on the screen manager and may outlive this screen; it checks this first.
    engine::Lifetime life_;
};

}  // namespace tarvolin
