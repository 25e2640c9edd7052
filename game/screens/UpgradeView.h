#pragma once

#include <array>
#include <cstdint>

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

// The six-tab upgrade screen, where steel is spent: a scrolling list per collection, an upgrade
// panel on five tabs, and a result popup for every purchase that crafts something. The panels,
// labels and lists follow the player's steel while the screen is hidden, so they are current
// whenever it opens. Every purchase is decided by the player record; the screen only shows it.
class UpgradeView : public OverlayView {
public:
    static constexpr int kTabCount = 6;
    static constexpr int kWeaponTab = 3;

    explicit UpgradeView(engine::Node& rootObj);
    ~UpgradeView() override;

    ContentActivator* heroBulletCostumeContentActivator = nullptr;
    ContentActivator* heroCostumeContentActivator = nullptr;
    ContentActivator* heroWeaponCostumeContentActivator = nullptr;
    ContentActivator* weaponContentActivator = nullptr;
    ContentActivator* steelSheetContentActivator = nullptr;
    ContentActivator* lastWeaponContentActivator = nullptr;
    engine::Text* upgradeSteelCountText = nullptr;
    BigInteger currentHeroUpgradeCost;
    engine::Text* heroUpgradeButtonText = nullptr;
    int32_t heroBulletCostumeResult = -1;
    BigInteger currentCostumeCost;
    engine::Text* heroCostumeBuyButtonText = nullptr;
    int32_t heroCostumeResult = -1;
    BigInteger currentHeroWeaponCost;
    engine::Text* heroWeaponBuyButtonText = nullptr;
    int32_t heroWeaponResult = -1;
    BigInteger currentSteelSheetCost;
    engine::Text* steelSheetButtonText = nullptr;
    BigInteger currentLastWeaponCost;
    engine::Text* lastWeaponButtonText = nullptr;
    int32_t lastWeaponResult = -1;
    int32_t currentTap = 0;

    void Init();
    void SetListener();
    void RefreshAll();
    void Open() override;
    void Close() override;

    // Tabs and the steel line.
    void OnTap(int32_t selectTap);
    void ChangeScrollView(int32_t selectTap);
    void RefreshSteelPoint(const BigInteger& point);
    // Each tab's mark shows whether its page holds something `steel` pays for now, so a player
    // sees where to look without turning every page; unlike the game screen's badges it follows
    // the steel both ways.
    void RefreshTabMarks(const BigInteger& steel);

    // Panels and their buy buttons.
    void RefreshHeroBulletInfo();
    void RefreshHeroCostumeInfo();
    void RefreshHeroWeaponInfo();
    void RefreshSteelSheetUpgradeInfo();
    void RefreshLastWeaponUpgradeInfo();
    void RefreshHeroBulletButton(const BigInteger& steel);
    void RefreshHeroCostumeButton(const BigInteger& steel);
    void RefreshHeroWeaponButton(const BigInteger& steel);
    void RefreshSteelSheetButton(const BigInteger& steel);
    void RefreshLastWeaponButton(const BigInteger& steel);

    // Hero bullet, costume and weapon: purchases, their result popups and equipping.
    void OnHeroUpgrade();
    void OnCostume();
    void OnHeroWeapon();
    void OnBulletnCostumeResultPopupOpen();
    void OnCostumeResultPopupOpen();
    void OnHeroWeaponResultPopupOpen();
    void OnBulltCostumeResultPopupClose();
    void OnCostumeResultPopupClose();
    void OnHeroWeaponResultPopupClose();
    void OnHeroBulletResultEquipment();
    void OnCostumeResultPopupEquipment();
    void OnHeroWeaponResultPopupEquipment();
    void OnHeroBulletCotumeEquipment(int32_t idx);
    void OnHeroCotumeEquipment(int32_t idx);
    void OnHeroWeaponEquipment(int32_t idx);

    // Support weapons, steel sheet and last weapon.
    void OnWeaponBuy(int32_t idx);
    void OnWeaponResultPopupOpen(int32_t idx);
    void OnWeaponResultPopupClose();
    void OnSteelSheetUpgrade();
    void OnSteelSheetResultPopupOpen();
    void OnSteelSheetResultPopupClose();
    void OnSteelSheetResultEquipment();
    void OnSteelSheetEquipment(int32_t idx);
    void OnLastWeaponUpgrade();
    void OnLastWeaponResultPopupOpen();
    void OnLastWeaponResultPopupClose();
    void OnLastWeaponResultEquipment();
    void OnLastWeaponEquipment(int32_t idx);

    // Whether a result popup is showing; no purchase starts while one is.
    bool PopupShown() const;

private:
    // One of the five panels with a level: where its price, label and buy-button refresh are.
    struct Panel {
        int tab;
        BigInteger UpgradeView::*cost;
        engine::Text* UpgradeView::*label;
        void (UpgradeView::*button)(const BigInteger&);
        const char* affordable;  // the label when the next step can be paid
        const char* finished;    // the label at the last level
        const char* finishedCost;
    };
    static const Panel kHeroBulletPanel, kHeroCostumePanel, kHeroWeaponPanel, kSteelSheetPanel,
        kLastWeaponPanel;

    // A result popup's parts, found once.
    struct Popup {
        engine::Node* root = nullptr;
        engine::Node* imageShow = nullptr;
        engine::Text* subject = nullptr;
        UIButton* close = nullptr;
        UIButton* equipment = nullptr;  // none on the support-weapon popup
    };
    enum PopupKind {
        kBulletPopup,
        kCostumePopup,
        kHeroWeaponPopup,
        kWeaponPopup,
        kSheetPopup,
        kLastWeaponPopup,
        kPopupCount
    };

    engine::Node& PanelRoot(int tab) const;
    engine::Node& Page(int tab) const;
    // `buyable` false: the line can never be bought again (at its last level, or no look left).
    void RefreshPanel(const Panel& panel, bool atMax, bool buyable, const BigInteger& cost,
                      const std::string& levelLine, const std::string* infoLine,
                      const std::string* rateLine, const char* finishedRate);
    void RefreshButton(const Panel& panel, const BigInteger& steel);
    // Shows a popup with its close (and equip) operation bound, fanfare first.
    engine::Node& OpenPopup(PopupKind kind, const Callback& close, const Callback* equip);
    void ClosePopup(PopupKind kind, const Callback& close, const Callback* equip);
    void SubscribeButtons();
    void UnsubscribeAll();

    std::array<Popup, kPopupCount> popups_;
    std::array<bool, kTabCount> buttonFollowsSteel_{};  // the panel's refresh is subscribed
};

}  // namespace tarvolin
