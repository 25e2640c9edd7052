/*
 * Keeps the achievements screen in step with the player record and shows what claims and videos
 * pay. Construction finds the parts, subscribes, then fills in the present values; later the
 * record's listeners push counter changes, while a coroutine both advances and redraws play time.
 * A claim goes through the record first, and only a granted one opens the popup and redraws its
 * row. Claims and videos share one popup but have separate close methods.
 */
#include "game/screens/AchievementsView.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/components/Text.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/data/GameData.h"
#include "game/screens/GameView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/AchievementsContents.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/services/PluginManager.h"
#include "game/sound/SoundPlayer.h"
#include "game/state/UserData.h"
#include "game/widgets/PopupClose.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

// Indexed by item number, so the order must match ItemOfLetter: r is 0, b is 1, g is 2.
constexpr const char* kItemTextNames[3] = {"TextItem_r", "TextItem_b", "TextItem_g"};

engine::Text& TextAt(engine::Node& node, std::initializer_list<std::string_view> path) {
    return node.Find(path).RequireComponent<engine::Text>();
}

}  // namespace

int AchievementsView::ItemOfLetter(std::string_view letter) {
    if (letter == "r") return 0;
    if (letter == "b") return 1;
    if (letter == "g") return 2;
    return -1;
}

AchievementsView::AchievementsView(engine::Node& rootObj) : OverlayView(rootObj) {
    Init();
    SetListener();
    RefreshAll();
}

AchievementsView::~AchievementsView() {
    // At shutdown the record may be gone before the screen; otherwise each subscription made in
    // SetListener is undone here, so the record cannot call a dead object.
    if (!DataManager::exists()) return;
    DataManager& data = DataManager::instance();
    data.SetAchievementsContentRefresher({});
    data.steelMaxCountListener.Unsubscribe(this, &AchievementsView::RefreshMaxSteelCount);
    data.touchCountListener.Unsubscribe(this, &AchievementsView::RefreshTouchCount);
    data.itemUseCountListener.Unsubscribe(this, &AchievementsView::RefreshItemUseCount);
}

void AchievementsView::Init() {
    // Starting the clock before the parts are found works because the routine waits a full
    // interval before it touches any of them.
    viewManager().StartCoroutine(PlayTimeCheck());
    AchievementsContentActivator = &rootTrans()
                                        .Find({"ScrollView", "Viewport", "ContentActivator"})
                                        .RequireComponent<ContentActivator>();
    // Set before Setup; RefreshAchievementsContent also uses this count as the upper bound for a
    // row index.
    AchievementsContentActivator->createCount =
        static_cast<int32_t>(GameData::achievementsList.size());
    AchievementsContentActivator->Setup();
    engine::Node& info = AchievementsContentActivator->node().Find("ContentInfo");
    touchText = &TextAt(info, {"TextTouch"});
    itemUseText = &TextAt(info, {"TextItem"});
    steelText = &TextAt(info, {"TextSteel"});
    playTimeText = &TextAt(info, {"TextPlayTime"});
    achievementsRewardPopup = &rootTrans().Find("AchievementsRewardPopup");
    for (std::size_t k = 0; k < popupCounts_.size(); ++k)
        popupCounts_[k] = &TextAt(*achievementsRewardPopup, {kItemTextNames[k]});
    popupClose_ = &achievementsRewardPopup->Find("ButtonClose").RequireComponent<UIButton>();
}

void AchievementsView::SetListener() {
    // "ButtonClose" is bound to Close by the overlay base.
    rootTrans()
        .Find("ButtonVideo")
        .RequireComponent<UIButton>()
        .onClick()
        .AddListener(Callback::Of<&AchievementsView::OnVideo>(this));
    DataManager& data = dataManager();
    data.steelMaxCountListener.Subscribe(this, &AchievementsView::RefreshMaxSteelCount);
    data.touchCountListener.Subscribe(this, &AchievementsView::RefreshTouchCount);
    data.itemUseCountListener.Subscribe(this, &AchievementsView::RefreshItemUseCount);
    // The record tells the screen of every point it adds, shown or not.
    data.SetAchievementsContentRefresher(
        [this](int32_t idx, int32_t point) { RefreshAchievementsContent(idx, point); });
}

void AchievementsView::RefreshAll() {
    UserData& data = userData();
    RefreshTouchCount(data.touchCount);
    RefreshItemUseCount(data.itemUseCount);
    RefreshMaxSteelCount(data.steelMaxCount);
    RefreshPlayTime(data.playTime);
}

void AchievementsView::RefreshTouchCount(const BigInteger& count) {
    touchText->SetText(count.ToComma());
}

void AchievementsView::RefreshItemUseCount(const BigInteger& count) {
    itemUseText->SetText(count.ToComma());
}

void AchievementsView::RefreshMaxSteelCount(const BigInteger& count) {
    steelText->SetText(count.ToComma());
}

// Splits by remainders: 1570 minutes give 1570 / 1440 = 1 day, the 130 left over give 130 / 60 = 2
// hours, and 1570 % 60 leaves 10 minutes.
std::string AchievementsView::PlayTimeText(uint64_t minutes) {
    const uint64_t days = minutes / 1440;
    const uint64_t hours = (minutes % 1440) / 60;
    return std::to_string(days) + "일 " + std::to_string(hours) + "시간 " +
           std::to_string(minutes % 60) + "분";
}

void AchievementsView::RefreshPlayTime(uint64_t time) { playTimeText->SetText(PlayTimeText(time)); }

void AchievementsView::RefreshAchievementsContent(int32_t idx, int32_t point) {
    if (idx < 0 || idx >= AchievementsContentActivator->createCount) return;
    auto& row = static_cast<AchievementsContents&>(AchievementsContentActivator->GetContents(idx));
    row.RefreshButtons(point);
}

engine::Routine AchievementsView::PlayTimeCheck() {
    // The weak token lives in the coroutine's own frame, so it can still be asked after the screen
    // is destroyed. It must be checked after the wait and before any member is used.
    const std::weak_ptr<char> alive = life_.Token();
    for (;;) {
        co_await engine::Seconds(kPlayTimeInterval);
        if (alive.expired()) co_return;
        userData().AddPlayTimeIsOneMilliSecond();  // saves the record
        RefreshPlayTime(userData().playTime);
    }
}

void AchievementsView::Open() {
    OverlayView::Open();
    viewManager().gameView->RefreshAchievementsIcon(false);
}

// Clears the badge again, so one lit while the screen was open does not stay on after the player
// leaves.
void AchievementsView::Close() {
    OverlayView::Close();
    viewManager().gameView->RefreshAchievementsIcon(false);
}

void AchievementsView::OnVideo() { PluginManager::instance().ShowRewardedAd(); }

// The claim comes first: a refused one shows nothing, and the popup reads the previous step's
// reward, which is the one just paid only once the claim has gone through.
void AchievementsView::OnReward(int32_t idx) {
    if (!userData().AchievementsRewarding(idx)) return;
    OnAchievementsRewardPopupOpen(idx);
    AchievementsContentActivator->RefreshContents(idx);
}

// The popup.

void AchievementsView::ShowPopup(const Callback& close) {
    tarvolin::ShowPopup(*achievementsRewardPopup, *popupClose_, close);
}

void AchievementsView::HidePopup(const Callback& close) {
    tarvolin::HidePopup(*achievementsRewardPopup, *popupClose_, close);
    ResetPopupCounts();
}

void AchievementsView::ResetPopupCounts() {
    for (engine::Text* count : popupCounts_) count->SetText("x0");
}

// Precondition: item is 0, 1 or 2. The index is not checked here, so callers filter out the -1 of
// ItemOfLetter first.
void AchievementsView::SetPopupCount(int item, int32_t count) {
    popupCounts_[static_cast<std::size_t>(item)]->SetText("x" + std::to_string(count));
}

void AchievementsView::OnAchievementsRewardPopupOpen(int32_t idx) {
    SoundPlayer& sound = SoundPlayer::instance();
    sound.PlaySound(sound.conglaturaton, 1.0f);
    ShowPopup(Callback::Of<&AchievementsView::OnAchievementsRewardPopupClose>(this));
    // An achievement may pay only some of the items, so all counts start from x0: letters r and g
    // with points 2 and 1 end as x2, x0, x1.
    ResetPopupCounts();
    const RewardData paid = userData().GetAchievementsRewardDataPrevStep(idx);
    // The two lists are read in step; an entry without a partner in the other is ignored.
    const std::size_t pairs = std::min(paid.rewardType.size(), paid.rewardPoint.size());
    for (std::size_t k = 0; k < pairs; ++k) {
        const int item = ItemOfLetter(paid.rewardType[k]);
        if (item >= 0) SetPopupCount(item, paid.rewardPoint[k]);
    }
}

// Passes HidePopup the same callback the open method gave ShowPopup; the video pair uses its own.
void AchievementsView::OnAchievementsRewardPopupClose() {
    HidePopup(Callback::Of<&AchievementsView::OnAchievementsRewardPopupClose>(this));
}

// Each amount is drawn once and used for both record and label, so the two agree. All three labels
// are written, so no reset to x0 is needed first.
void AchievementsView::OnVideoRewardPopupOpen() {
    ShowPopup(Callback::Of<&AchievementsView::OnVideroRewardPopupClose>(this));
    engine::Random& random = *viewManager().runtime().random;
    UserData& data = userData();
    // Three additions, one stored change: only the last one saves.
    const int r = random.Range(1, 4);
    data.AddItem(0, r, false);
    SetPopupCount(0, r);
    const int b = random.Range(1, 4);
    data.AddItem(1, b, false);
    SetPopupCount(1, b);
    const int g = random.Range(1, 3);
    data.AddItem(2, g, true);
    SetPopupCount(2, g);
}

void AchievementsView::OnVideroRewardPopupClose() {
    HidePopup(Callback::Of<&AchievementsView::OnVideroRewardPopupClose>(this));
}

}  // namespace tarvolin
