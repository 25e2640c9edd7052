#include "game/play/PlayController.h"

#include <stdexcept>
#include <string>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/Random.h"
#include "game/core/GameMaster.h"
#include "game/data/GameData.h"
#include "game/play/HeroWeapon.h"
#include "game/play/NodeList.h"
#include "game/play/PlayTemplates.h"
#include "game/play/PointGroup.h"
#include "game/play/Weapon.h"
#include "game/screens/ViewManager.h"
#include "game/state/UserData.h"

namespace tarvolin {

DataManager::UserData& PlayController::userData() const {
    return DataManager::instance().userData();
}

void PlayController::FindScenery() {
    if (scenery_.mainCanvas) return;
    if (!GameMaster::instance)
        throw std::logic_error("PlayController needs the boot object or its scenery");
    scenery_.mainCanvas = &GameMaster::instance->mainCanvas();
    scenery_.mainCamera = &GameMaster::instance->mainCamera();
    scenery_.gameViewRoot = &ViewManager::instance().gameView->rootTrans();
}

void PlayController::Awake() {
    FindScenery();
    rootTrans = &scenery_.mainCanvas->Find("PlayView");
    rootTrans->SetActive(false);
    effectRoot = &rootTrans->Find("EffectRoot");
    effectTextTemplate = &effectRoot->Find("TextEffect").RequireComponent<engine::Text>();
    // Both motion boxes of the floating number are read on every hit; a bad one fails here.
    PointGroup::Read(*effectTextTemplate->node().Child(0));
    PointGroup::Read(*effectTextTemplate->node().Child(1));
    for (int k = 0; k < 3; ++k) {
        itemTemplates[k] = &effectRoot->Find("ItemEffect" + std::to_string(k));
        PointGroup::Read(*itemTemplates[k]->Child(0));
    }
    itemFlyerPools.assign(3, {});
    engine::Node& gameView = *scenery_.gameViewRoot;
    for (int k = 0; k < 3; ++k)
        itemButtonPos[k] = gameView.Find("ButtonItem" + std::to_string(k)).WorldPosition();
    lastWeaponTouchGaugeBar =
        &gameView.Find("ImageLastWeaponGaugeBar").RequireComponent<engine::Image>();
    lastWeaponTouchGaugeCountText =
        &gameView.Find("TextLastWeaponGaugeCount").RequireComponent<engine::Text>();
    camera_ = scenery_.mainCamera ? scenery_.mainCamera->GetComponent<engine::Camera>() : nullptr;
    Reset();
    PlayTemplates::CheckAll(*runtime().templates, *runtime().resources);
}

void PlayController::Reset() {
    for (const char* name :
         {"HeroWeaponRoot", "HeroCostumeRoot", "WeaponRoot", "SteelSheetRoot", "LastWeaponRoot"})
        DestroyChilds(rootTrans->Find(name));
}

void PlayController::DestroyChilds(engine::Node& root) {
    std::vector<engine::Handle<engine::Node>> children;
    for (const auto& child : root.children()) children.emplace_back(child.get());
    DestroyAllNow(&scene(), children);
}

void PlayController::Play() {
    DataManager::UserData& data = userData();
    rootTrans->SetActive(true);
    RefreshHeroWeaponCostume(data.heroEquippedWeaponCostume);
    RefreshHeroBulletCostume(data.heroEquippedBulletCostume);
    RefreshHeroCostume(data.heroEquippedCostume);
    for (size_t i = 0; i < data.weaponLevels.size(); ++i) RefreshWeapon(static_cast<int>(i));
    RefreshSteelSheet(data.steelSheetEquippedCostume);
    RefreshLastWeapon(data.lastWeaponEquippedCostume);
    RefreshLastWeaponGaugeBar();
    RefreshHeroBulletPower();
    RefreshHeroAutoInterval();
    RefreshHeroCritical();
    for (size_t i = 0; i < data.weaponLevels.size(); ++i) RefreshWeaponPower(static_cast<int>(i));
    RefreshSteelSheetProbaility();
    for (int i = 0; i < kEffectTextPoolSize; ++i) MakeEffectText();
    playing_ = true;
}

engine::Text& PlayController::MakeEffectText() {
    engine::Node& copy = scene().Instantiate(effectTextTemplate->node(), effectRoot);
    copy.SetActive(false);
    engine::Text& text = copy.RequireComponent<engine::Text>();
    effectTextList.push_back(&text);
    return text;
}

void PlayController::Update(float dt) {
    currentTime += dt;
    if (currentTime > autoSaveTime) {
        currentTime = 0;
        DataManager::UserData& data = userData();
        data.PostLeaderboardData();
        data.SaveData();
    }
    if (autoFireInterval > 0) {
        autoFireCurrentTime += dt;
        if (autoFireCurrentTime >= autoFireInterval / fireInterval) {
            autoFireCurrentTime = 0;
            FireHero();
        }
    }
}

void PlayController::FireHero() {
    if (!heroWeapon) return;
    heroWeapon->FireBullet();
    AddLastWeaponTouchCount();
}

void PlayController::OnTouch() {
    if (!playing_) return;  // the field is not built yet: nothing to fire
    userData().AddTouchCount(1, false);
    FireHero();
}

void PlayController::OnHeroBulletArrival(const BigInteger& power, engine::Vec3 effectWorldPos) {
    DataManager::UserData& data = userData();
    data.AddSteel(power, false);
    OnBulletExplosionEffect(effectWorldPos, power);
    if (data.touchCount == thirtyTouches_) SteelSheetItemEffect();
    const float r = runtime().random->Range(0.f, 100.f);
    if (r < itemProbaility) SteelSheetItemEffect();
}

void PlayController::OnBulletExplosionEffect(engine::Vec3 worldPosition, const BigInteger& power) {
    engine::Text* text = nullptr;
    for (engine::Text* t : effectTextList)
        if (!t->node().activeSelf()) {
            text = t;
            break;
        }
    if (!text) text = &MakeEffectText();  // more numbers in the air than ever: the pool grows
    engine::Node& obj = text->node();
    obj.SetActive(true);
    obj.SetWorldPosition(worldPosition);
    ShowNumber(*text, power);
    StartCoroutine(EffectAction(&obj, 1.0f));
}

void PlayController::ShowNumber(engine::Text& text, const BigInteger& number) {
    numberText_.clear();
    number.AppendString(numberText_);
    text.SetText(numberText_);
}

engine::Routine PlayController::EffectAction(engine::Handle<engine::Node> obj, float time) {
    engine::Node* o = obj.get();
    if (!o) co_return;
    engine::Random& random = *runtime().random;
    const engine::Vec3 m0 = PointGroup::RandomPointOf(*o->Child(0), random);
    const engine::Vec3 m1 =
        FallPoint(m0, o->WorldPosition().x, PointGroup::Read(*o->Child(1)), random);
    engine::Tweens(*o).Path(*o, {m0, m1}, time, engine::Ease::Linear);
    co_await engine::Seconds(time);
    if (engine::Node* still = obj.get()) still->SetActive(false);
}

engine::Vec3 PlayController::FallPoint(engine::Vec3 rise, float fromX, const PointGroup& fall,
                                       engine::Random& random) {
    engine::Vec3 m1{};
    if (rise.x < fromX)
        m1.x = random.Range(fall.markers[0].x, rise.x);
    else
        m1.x = random.Range(rise.x, fall.markers[1].x);
    m1.y = random.Range(fall.markers[2].y, fall.markers[3].y);
    return m1;
}

void PlayController::RefreshHeroBulletPower() {
    if (heroWeapon)
        heroWeapon->power =
            GameData::heroBulletList.at(static_cast<size_t>(userData().heroBulletLevel)).power;
}

void PlayController::RefreshHeroAutoInterval() {
    autoFireInterval =
        GameData::heroCostumeList.at(static_cast<size_t>(userData().heroCostumeLevel)).interval;
}

void PlayController::RefreshHeroCritical() {
    if (heroWeapon)
        heroWeapon->critical =
            GameData::heroWeaponList.at(static_cast<size_t>(userData().heroWeaponLevel)).critical;
}

void PlayController::RefreshSteelSheetProbaility() {
    itemProbaility = GameData::steelSheetList.at(static_cast<size_t>(userData().steelSheetLevel))
                         .itemDropProbaility;
}

engine::Vec3 PlayController::ScreenToWorld(engine::Vec2 screen) const {
    if (camera_) return camera_->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vec2 world = node().scene()->ScreenToWorld(screen);
    return {world.x, world.y, 0};
}

}  // namespace tarvolin
