/*
 * Draws one achievement row from the player's record. SetIndex ties the row to its table entry,
 * finds its nodes and then calls RefreshContents, which works out the current step's clear points
 * and draws the stars and rewards. RefreshButtons chooses between claim button and gauge; it uses
 * the isMax and clear points left by the last RefreshContents, so it can be called alone when only
 * the points have changed. A tap on the claim button is passed to the achievements view with the
 * row's index.
 */
#include "game/screens/lists/AchievementsContents.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/screens/AchievementsView.h"
#include "game/screens/GameView.h"
#include "game/screens/ViewManager.h"
#include "game/state/UserData.h"
#include "game/widgets/Callback.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

// Ordered by the item number that AchievementsView::ItemOfLetter returns, since that number
// indexes the counts found with these names.
constexpr const char* kItemTextNames[3] = {"TextItem_r", "TextItem_b", "TextItem_g"};

}  // namespace

// Copies the base part only. The node pointers would lead into the other row, so the copy gets its
// own from SetIndex.
AchievementsContents::AchievementsContents(const AchievementsContents& other) : Behaviour(other) {}

DataManager::UserData& AchievementsContents::userData() {
    return DataManager::instance().userData();
}

float AchievementsContents::GaugeFill(int32_t point, int32_t from, int32_t to) {
    // An empty or reversed span would divide by zero or turn the share round, so the gauge is
    // simply full or empty.
    if (to <= from) return point >= to ? 1.0f : 0.0f;
    // From 10 to 30, 15 points give 5 / 20 = 0.25. With 5 points the share is -0.25, which the
    // clamp raises to 0.
    const float share = static_cast<float>(point - from) / static_cast<float>(to - from);
    return std::clamp(share, 0.0f, 1.0f);
}

void AchievementsContents::SetIndex(int32_t num) {
    idx = num;
    engine::Node& root = node();
    root.Find("ButtonReward")
        .RequireComponent<UIButton>()
        .onClick()
        .AddListener(Callback::Of<&AchievementsContents::OnReward>(this));
    rewardButton = &root.Find("ButtonReward");
    buttonLabel_ = &rewardButton->Find("Text").RequireComponent<engine::Text>();
    percentRoot = &root.Find("PercentRoot");
    imageGauge = &percentRoot->Find("ImageGauge").RequireComponent<engine::Image>();
    percentText = &percentRoot->Find("TextPercent").RequireComponent<engine::Text>();
    defaultText = &root.Find("Text1");
    for (std::size_t k = 0; k < rewardCounts_.size(); ++k) {
        rewardCounts_[k] = &root.Find(kItemTextNames[k]).RequireComponent<engine::Text>();
        rewardPictures_[k] = &root.Find("ImageButton" + std::to_string(k));
    }
    // Comes last, as it writes through the pointers found above.
    RefreshContents();
}

void AchievementsContents::OnReward() { ViewManager::instance().achievementsView->OnReward(idx); }

// StarRoot holds groups named after their number of stars, and only the one matching the step
// count is shown. With 5 steps and 2 claimed, group "5" appears and its stars "0" and "1" are
// coloured. Without a matching group all stay hidden.
void AchievementsContents::ColourStars(int32_t stepCount, int32_t claimed) const {
    engine::Node& stars = node().Find("StarRoot");
    const std::string shown = std::to_string(stepCount);
    engine::Node* group = nullptr;
    for (std::size_t k = 0; k < stars.ChildCount(); ++k) {
        engine::Node& child = *stars.Child(k);
        child.SetActive(child.name() == shown);
        if (child.name() == shown) group = &child;
    }
    if (!group) return;
    // A step stored past the table colours every star there is, and no more.
    const int32_t coloured = std::min(claimed, stepCount);
    // TryFind skips a star the group does not have instead of insisting on it.
    for (int32_t k = 0; k < coloured; ++k)
        if (engine::Node* star = group->TryFind(std::to_string(k)))
            star->RequireComponent<engine::Image>().SetColor(ColorTemplete::sky);
}

void AchievementsContents::RefreshContents() {
    const AchievementsData& achievement =
        GameData::achievementsList.at(static_cast<std::size_t>(idx));
    DataManager::UserData& data = userData();
    const int32_t step = data.achievementsStep.at(static_cast<std::size_t>(idx));
    const int32_t point = data.achievementsPoint.at(static_cast<std::size_t>(idx));
    isMax = data.IsMaxAchievements(idx);
    // The record reads the nearest step for a position outside the table, so a step stored past
    // the last one still has a clear point to show.
    const int32_t previous = data.GetAchievementsRewardDataPrevStep(idx).clearPoint;
    clearPoint = isMax ? previous : data.GetAchievementsRewardData(idx).clearPoint;
    // The first step has no predecessor, so its gauge starts from 0 and not from the nearest step
    // that the record would give.
    prevClearPoint = step > 0 ? previous : 0;

    node().Find("TextSubject").RequireComponent<engine::Text>().SetText(achievement.subject);
    ColourStars(static_cast<int32_t>(achievement.reward.size()), step);
    RefreshButtons(point);
    // The loop below writes only the items this step rewards; without the reset the others would
    // keep the amounts of an earlier step.
    for (engine::Text* count : rewardCounts_) count->SetText("x0");

    // RefreshButtons has returned without doing anything in this case, so the finished look is set
    // here in full.
    if (isMax) {
        rewardButton->SetActive(true);
        percentRoot->SetActive(false);
        buttonLabel_->SetText("모든 단계 달성");
        buttonLabel_->SetColor(ColorTemplete::blue);
        for (std::size_t k = 0; k < rewardCounts_.size(); ++k) {
            rewardCounts_[k]->node().SetActive(false);
            rewardPictures_[k]->SetActive(false);
        }
        defaultText->SetActive(false);
        node().Find("Text2").SetActive(false);
        return;
    }
    const RewardData next = data.GetAchievementsRewardData(idx);
    // Letter k of rewardType belongs to entry k of rewardPoint. If one is longer, its surplus is
    // ignored and nothing is read past the end of the other.
    const std::size_t pairs = std::min(next.rewardType.size(), next.rewardPoint.size());
    for (std::size_t k = 0; k < pairs; ++k) {
        const int item = AchievementsView::ItemOfLetter(next.rewardType[k]);
        // A letter that stands for no item gives a negative number and is skipped.
        if (item >= 0)
            rewardCounts_[static_cast<std::size_t>(item)]->SetText(
                "x" + std::to_string(next.rewardPoint[k]));
    }
}

void AchievementsContents::RefreshButtons(int32_t point) {
    if (isMax) return;
    if (point >= clearPoint) {
        rewardButton->SetActive(true);
        percentRoot->SetActive(false);
        defaultText->SetActive(false);
        // The icon is only switched on from here: a row short of its goal cannot know whether
        // another row has a reward waiting.
        ViewManager::instance().gameView->RefreshAchievementsIcon(true);
        return;
    }
    imageGauge->SetFillAmount(GaugeFill(point, prevClearPoint, clearPoint));
    // The label counts from zero while the gauge counts from the previous step: with clear points
    // 10 and 30, 15 points read "15/30" over a quarter-full gauge.
    percentText->SetText(std::to_string(point) + "/" + std::to_string(clearPoint));
    rewardButton->SetActive(false);
    percentRoot->SetActive(true);
    defaultText->SetActive(true);
}

}  // namespace tarvolin
