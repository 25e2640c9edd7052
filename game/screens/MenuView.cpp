#include "game/screens/MenuView.h"

#include <string>

#include "engine/components/AudioSource.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/services/PluginManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundPlayer.h"
#include "game/sound/SoundSwitch.h"
#include "game/state/UserData.h"
#include "game/widgets/EscapeChecker.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

namespace {

engine::Runtime& RuntimeOf(const engine::Node& node) { return node.scene()->runtime(); }

}  // namespace

MenuView::MenuView(engine::Node& menuRoot) : OverlayView(menuRoot) {
    engine::Node& root = rootTrans();
    rewardPopup_ = &root.Find("RewardPopup");
    shareMessage_ = &root.Find("ShareMessage");
    soundLabel_ = &root.Find({"ButtonSound", "Text"}).RequireComponent<engine::Text>();
    soundIcon_ = &root.Find({"ButtonSound", "ImageIcon"}).RequireComponent<engine::Image>();
    rateNoteItem_ = &root.Find({"ButtonRate", "ImageNoteItem"});
    rateNote_ = &root.Find({"ButtonRate", "TextNote"}).RequireComponent<engine::Text>();
    shareNoteItem_ = &root.Find({"ButtonShare", "ImageNoteItem"});
    const char* counts[] = {"TextItem_r", "TextItem_b", "TextItem_g"};
    for (size_t n = 0; n < rewardCounts_.size(); ++n)
        rewardCounts_[n] = &rewardPopup_->Find(counts[n]).RequireComponent<engine::Text>();
    openLink_ = [this](std::string_view url) {
        if (engine::Platform* platform = RuntimeOf(rootObj()).platform) platform->OpenURL(url);
    };
    SetListener();
    SoundRefresh();
}

void MenuView::SetListener() {
    engine::Node& root = rootTrans();
    auto bind = [](engine::Node& at, const char* name, Callback callback) {
        at.Find(name).RequireComponent<UIButton>().onClick().AddListener(std::move(callback));
    };
    // "ButtonClose" is bound to Close by the overlay base.
    bind(root, "ButtonRate", Callback::Of<&MenuView::OnRate>(this));
    bind(root, "ButtonShare", Callback::Of<&MenuView::OnShare>(this));
    bind(root, "ButtonAchievements", Callback::Of<&MenuView::OnAchivementes>(this));
    bind(root, "ButtonLeaderboard", Callback::Of<&MenuView::OnLeaderboard>(this));
    bind(root, "ButtonQuillet", Callback::Of<&MenuView::OnQuillet>(this));
    bind(root, "ButtonVantor", Callback::Of<&MenuView::OnVantor>(this));
    bind(root, "ButtonExit", Callback::Of<&MenuView::OnExit>(this));
    bind(root, "ButtonSound", Callback::Of<&MenuView::OnSound>(this));
    bind(*rewardPopup_, "ButtonClose", Callback::Of<&MenuView::OnRewardPopupClose>(this));
}

void MenuView::RefreshAll() { SoundRefresh(); }

void MenuView::SoundRefresh() {
    const bool on = SoundSwitch::IsOn(RuntimeOf(rootObj()).preferences);
    // The label names what a press will do.
    soundLabel_->SetText(on ? "소리 끄기" : "소리 켜기");
    // The icon shows the state the sound is in.
    soundIcon_->SetSprite(on ? "Art/Menu/icon_sound" : "Art/Menu/icon_sound_off");
    SoundPlayer& player = SoundPlayer::instance();
    if (player.bgmSource) player.bgmSource->SetEnabled(on);
    if (player.oneShotSource) player.oneShotSource->SetEnabled(on);
    SoundManager::instance().noSound = !on;
}

void MenuView::OnSound() {
    if (engine::Preferences* preferences = RuntimeOf(rootObj()).preferences)
        SoundSwitch::Toggle(*preferences);
    SoundRefresh();
}

void MenuView::Open() {
    OverlayView::Open();
    shareMessage_->SetActive(!userData().shareComplete);
    RewardNotesRefresh();
}

void MenuView::RewardNotesRefresh() {
    const UserData& user = userData();
    rateNoteItem_->SetActive(!user.rateComplete);
    rateNote_->SetText(user.rateComplete ? "평가해 주셔서 감사합니다"
                                         : "첫 평가 보상: 초록 아이템 3개");
    shareNoteItem_->SetActive(!user.shareComplete);
}

void MenuView::Close() {
    // The reward popup goes with the menu, so its back-key entry never outlives it.
    if (rewardPopup_->activeSelf()) OnRewardPopupClose();
    OverlayView::Close();
}

void MenuView::OnClose() { Close(); }

void MenuView::OnExit() {
    userData().SaveData();
    RuntimeOf(rootObj()).Quit();
}

void MenuView::OnAchivementes() { PluginManager::instance().OpenAchievements(); }

void MenuView::OnLeaderboard() { PluginManager::instance().OpenLeaderboard(); }

void MenuView::OnQuillet() { OpenLink(kQuilletLink); }

void MenuView::OnVantor() { OpenLink(kVantorLink); }

void MenuView::OpenLink(std::string_view url) {
    if (openLink_) openLink_(url);
}

// The reward is paid when the store page opens; the game cannot learn whether the player rates.
void MenuView::OnRate() {
    OpenLink(kRateLink);
    UserData& user = userData();
    if (user.rateComplete) return;
    OnRewardPopupOpen(kRateReward);
    // The flag is set before the items are granted, so the one save that stores the items
    // stores the flag with them: no restart can find the items paid and the reward still due.
    user.rateComplete = true;
    user.AddItem(kRewardItem, kRateReward, true);
    RewardNotesRefresh();
}

// The reward is paid when the share sheet opens, whether or not the player shares.
void MenuView::OnShare() {
    PluginManager::instance().ShareLink(std::string(kShareLink));
    UserData& user = userData();
    if (user.shareComplete || !shareMessage_->activeSelf()) return;
    OnRewardPopupOpen(kShareReward);
    user.shareComplete = true;  // saved together with the items, as for rating
    user.AddItem(kRewardItem, kShareReward, true);
    shareMessage_->SetActive(false);
    RewardNotesRefresh();
}

void MenuView::OnRewardPopupOpen(int32_t greenCount) {
    if (!rewardPopup_->activeSelf()) {
        EscapeChecker::instance().AddEscapeAction(
            Callback::Of<&MenuView::OnRewardPopupClose>(this));
        rewardPopup_->SetActive(true);
    }
    rewardCounts_[0]->SetText("x0");
    rewardCounts_[1]->SetText("x0");
    rewardCounts_[2]->SetText("x" + std::to_string(greenCount));
    SoundPlayer& sound = SoundPlayer::instance();
    sound.PlaySound(sound.conglaturaton, 1.0f);
}

void MenuView::OnRewardPopupClose() {
    EscapeChecker::instance().RemoveEscapeAction(Callback::Of<&MenuView::OnRewardPopupClose>(this));
    rewardPopup_->SetActive(false);
}

}  // namespace tarvolin
