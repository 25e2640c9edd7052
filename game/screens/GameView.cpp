#include "game/screens/GameView.h"

#include <cstdio>
#include <string>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/core/ColorTemplete.h"
#include "game/core/GameMaster.h"
#include "game/play/PlayController.h"
#include "game/screens/AchievementsView.h"
#include "game/screens/MenuView.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/services/PluginManager.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"
#include "game/widgets/Callback.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

GameView::GameView(engine::Node& rootObj) : GameView(rootObj, Services{}) {}

GameView::GameView(engine::Node& rootObj, Services services)
    : ViewRoot(rootObj), services_(services) {
    FindParts();
    Init();
    SetListener();
    RefreshAll();
    ShowSaveUnreadable();
}

GameView::~GameView() {
    // The record's owner may already be gone at shutdown, and then there is nothing to unsubscribe
    // from.
    if (!DataManager::exists()) return;
    DataManager& data = DataManager::instance();
    data.steelCountListener.Unsubscribe(this, &GameView::RefreshSteelCount);
    data.itemCountListener.Unsubscribe(this, &GameView::RefreshItemCount);
    data.saveFailureListener.Unsubscribe(this, &GameView::ShowSaveFailed);
}

void GameView::FindParts() {
    engine::Node& root = rootTrans();
    steelCount_ = &root.Find("TextSteelCount").RequireComponent<engine::Text>();
    engine::Node& upgrade = root.Find("ButtonUpgrade");
    for (int n = 0; n < 6; ++n)
        upgradeIcons_[n] = &upgrade.Find("ImageNotyIcon" + std::to_string(n));
    achievementsIcon_ = &root.Find({"ButtonAchievements", "ImageNotyIcon0"});
    saveFailed_ = &root.Find("ImageSaveFailed");
    saveUnreadable_ = &root.Find("ImageSaveUnreadable");
    for (int n = 0; n < 3; ++n) {
        engine::Node& button = root.Find("ButtonItem" + std::to_string(n));
        ItemButton& item = items_[n];
        item.image = &button.Find("Image").RequireComponent<engine::Image>();
        item.cover = &button.Find("ImageCover").RequireComponent<engine::Image>();
        item.coolTime = &button.Find("TextCoolTime");
        item.coolTimeText = &item.coolTime->RequireComponent<engine::Text>();
        item.count =
            &root.Find("TextItemCount" + std::to_string(n)).RequireComponent<engine::Text>();
    }
    autoUseLabel_ = &root.Find({"ButtonAutoUseItem", "Text"}).RequireComponent<engine::Text>();
    autoUseFace_ = &root.Find("ButtonAutoUseItem").RequireComponent<engine::Image>();
    autoUseFace_->SetSprite("Art/UI/switch_off");
}

engine::Component& GameView::routineHost() const {
    return services_.routineHost ? *services_.routineHost
                                 : static_cast<engine::Component&>(viewManager());
}

// Looked up anew on each call, in order: the controller handed in, the boot object's, then the
// singleton. A handed-in controller thus wins even when a boot object exists.
PlayController& GameView::play() const {
    if (services_.play) return *services_.play;
    if (GameMaster::instance && GameMaster::instance->playController)
        return *GameMaster::instance->playController;
    return PlayController::instance();
}

DataManager::UserData& GameView::record() const { return DataManager::instance().userData(); }

void GameView::Init() { usingItem = {false, false, false}; }

void GameView::SetListener() {
    DataManager& data = DataManager::instance();
    data.steelCountListener.Subscribe(this, &GameView::RefreshSteelCount);
    data.itemCountListener.Subscribe(this, &GameView::RefreshItemCount);
    data.saveFailureListener.Subscribe(this, &GameView::ShowSaveFailed);
    engine::Node& root = rootTrans();
    auto bind = [&root](const std::string& name, Callback callback) {
        root.Find(name).RequireComponent<UIButton>().onClick().AddListener(std::move(callback));
    };
    bind("ButtonUpgrade", Callback::Of<&GameView::OnUpgrade>(this));
    bind("ButtonAchievements", Callback::Of<&GameView::OnAchievements>(this));
    for (int n = 0; n < 3; ++n)
        bind("ButtonItem" + std::to_string(n),
             Callback(this, "OnItem" + std::to_string(n), [this, n] { OnItem(n); }));
    bind("ButtonMenu", Callback::Of<&GameView::OnMenu>(this));
    bind("ButtonAutoUseItem", Callback::Of<&GameView::OnAutoUseItem>(this));
    bind("ImageSaveUnreadable", Callback::Of<&GameView::OnSaveUnreadableClose>(this));
}

void GameView::RefreshAll() {
    DataManager::UserData& data = record();
    RefreshSteelCount(data.steel);
    for (int n = 0; n < 3; ++n) RefreshItemCount(n, data.items.at(static_cast<size_t>(n)));
    for (int n = 0; n < 6; ++n) RefreshUpgradeIcon(n, false);
    RefreshAchievementsIcon(false);
    // The state is asked for here as well as listened to, so a save failure from before this
    // screen existed is shown too.
    ShowSaveFailed(DataManager::instance().savesFailing());
}

void GameView::RefreshSteelCount(const BigInteger& point) {
    countText_.assign("x");
    point.AppendComma(countText_);
    steelCount_->SetText(countText_);
}

void GameView::RefreshItemCount(int32_t num, const BigInteger& point) {
    if (num < 0 || num > 2) return;
    ItemButton& item = items_[static_cast<size_t>(num)];
    countText_.clear();
    point.AppendComma(countText_);
    item.count->SetText(countText_);
    // With none left only the icon fades, to 0.35 opacity; refusing the use is left to OnItem.
    item.image->SetColor({1, 1, 1, point.Sign() > 0 ? 1.0f : 0.35f});
}

void GameView::RefreshUpgradeIcon(int num, bool active) {
    if (num >= 0 && num < 6) upgradeIcons_[static_cast<size_t>(num)]->SetActive(active);
}

void GameView::RefreshUpgradeIconAll(bool active) {
    for (int n = 0; n < 6; ++n) RefreshUpgradeIcon(n, active);
}

void GameView::RefreshAchievementsIcon(bool active) { achievementsIcon_->SetActive(active); }

void GameView::ShowSaveFailed(bool failing) { saveFailed_->SetActive(failing); }

void GameView::ShowSaveUnreadable() {
    // The version record starting fresh costs the player nothing, so it is not worth a notice.
    std::string restore;
    bool any = false;
    bool damagedLog = false;
    for (const auto& fresh : DataManager::instance().freshStarts()) {
        if (fresh.record == DataManager::VersionData::kKey && !fresh.damagedLog) continue;
        any = true;
        damagedLog = damagedLog || fresh.damagedLog;
        if (!fresh.lastGoodCopy) continue;
        if (!restore.empty()) restore += "\n";
        // The copy's number is what the page's records panel lists; the command is the desktop's.
        const std::string& id = *fresh.lastGoodCopy;
        restore += std::string(fresh.damagedLog ? "더 새로운 기록: 사본 " : "이전 기록: 사본 ") +
                   id + " · tarvolin-records restore " + id;
    }
    if (restore.empty()) restore = "읽을 수 있는 이전 기록이 없습니다 (tarvolin-records backups)";
    // A damaged log did not start the game fresh: it opened the last save that reads.
    saveUnreadable_->Find("Text").RequireComponent<engine::Text>().SetText(
        damagedLog ? "저장 로그가 손상되어 마지막으로 읽히는 기록을 열었습니다"
                   : "저장된 기록을 읽지 못해 새로 시작했습니다");
    saveUnreadable_->Find("TextRestore").RequireComponent<engine::Text>().SetText(restore);
    saveUnreadable_->SetActive(any);
}

void GameView::OnSaveUnreadableClose() { saveUnreadable_->SetActive(false); }

void GameView::Open() {
    PluginManager::instance().PostGameStartEvent();
    rootObj().SetActive(true);
    play().Play();
}

void GameView::Close() { rootObj().SetActive(false); }

void GameView::OnUpgrade() { viewManager().upgradeView->Open(); }

void GameView::OnAchievements() { viewManager().achievementsView->Open(); }

void GameView::OnMenu() { viewManager().menuView->Open(); }

void GameView::OnItem(int num) {
    // The lock is tested before the record is asked, so a press during the cool-down costs no
    // item.
    if (num < 0 || num > 2 || usingItem[static_cast<size_t>(num)]) return;
    if (!record().UseItem(num, false)) return;  // none held
    PluginManager::instance().PostItemUseEvent(num);
    // Set before the effect and the routine start, so a repeated call cannot spend a second item;
    // WaitItemCoolTime clears it.
    usingItem[static_cast<size_t>(num)] = true;
    play().UseItem(num);
    routineHost().StartCoroutine(WaitItemCoolTime(num));
}

engine::Routine GameView::WaitItemCoolTime(int num) {
    const std::weak_ptr<char> alive = life_.Token();
    ItemButton& item = items_[static_cast<size_t>(num)];
    const float full = kItemCoolTime;
    float remaining = kItemCoolTime;
    item.cover->node().SetActive(true);
    item.coolTime->SetActive(true);
    // Counted down by steps, not read from a clock: the effect lasts exactly 100 waits.
    while (remaining > 0) {
        // Fill and label show the value before the wait: the first pass gives a full cover and
        // 10.0, the next a fill of about 0.99 and 9.9.
        item.cover->SetFillAmount(remaining / full);
        char label[16];
        std::snprintf(label, sizeof label, "%.1f", static_cast<double>(remaining));
        item.coolTimeText->SetText(label);
        co_await engine::Seconds(0.1);
        // The reference item points into the screen itself, so after the wait only the token and
        // plain locals may be used until this check has passed.
        if (alive.expired()) co_return;
        remaining -= 0.1f;
    }
    item.cover->node().SetActive(false);
    item.coolTime->SetActive(false);
    RefreshItemCount(num, record().items.at(static_cast<size_t>(num)));
    // The effect ends before the lock opens, so OnItem cannot start the same item again while its
    // last use is still running.
    play().EndItem(num);
    usingItem[static_cast<size_t>(num)] = false;
}

// Switching on for the first time starts a routine with number 1, off moves the counter to 2, and
// on again starts one with 3. If the first routine wakes only then, autoUseItem is true again, but
// its 1 does not match 3, so it ends.
void GameView::OnAutoUseItem() {
    if (!autoUseItem) {
        autoUseItem = true;
        ShowAutoUse(true);
        routineHost().StartCoroutine(AutoUseItem(++autoUseGeneration_));
    } else {
        autoUseItem = false;
        ShowAutoUse(false);
        ++autoUseGeneration_;  // the running routine ends at its next step
    }
}

void GameView::ShowAutoUse(bool on) {
    // The label's colour alone was too quiet a sign: the face also turns pressed and lit.
    autoUseLabel_->SetColor(on ? ColorTemplete::blue : ColorTemplete::black);
    autoUseFace_->SetSprite(on ? "Art/UI/switch_on" : "Art/UI/switch_off");
}

engine::Routine GameView::AutoUseItem(unsigned generation) {
    const std::weak_ptr<char> alive = life_.Token();
    co_await engine::Frames(1);
    // The token is tested first because the other two conditions read members of the screen.
    // Switching off during the one-frame wait above means the loop body never runs.
    while (!alive.expired() && autoUseItem && generation == autoUseGeneration_) {
        // All three are tried on each pass: OnItem ignores those cooling down or not held, so an
        // item is used again at the first pass after its cool-down.
        OnItem(0);
        OnItem(1);
        OnItem(2);
        co_await engine::Seconds(1.0);
    }
}

}  // namespace tarvolin
