#include "game/play/PlayController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/animation/Tween.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/core/GameMaster.h"
#include "game/data/GameData.h"
#include "game/play/HeroWeapon.h"
#include "game/play/HitShake.h"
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
    // A record may hold more weapons than the table (a newer release): only both have a row.
    const size_t weapons = std::min(data.weaponLevels.size(), GameData::weaponList.size());
    for (size_t i = 0; i < weapons; ++i) RefreshWeapon(static_cast<int>(i));
    RefreshSteelSheet(data.steelSheetEquippedCostume);
    RefreshLastWeapon(data.lastWeaponEquippedCostume);
    RefreshLastWeaponGaugeBar();
    RefreshHeroBulletPower();
    RefreshHeroAutoInterval();
    RefreshHeroCritical();
    for (size_t i = 0; i < weapons; ++i) RefreshWeaponPower(static_cast<int>(i));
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
    numberClock_ += dt;
    currentTime += dt;
    if (currentTime > autoSaveTime) {
        currentTime = 0;
        DataManager::UserData& data = userData();
        // The scores and the record go to the disk in one synced commit.
        DataManager::instance().SaveInOneCommit([&data] {
            data.PostLeaderboardData();
            data.SaveData();
        });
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
    if (HitShake* shake = sheetShake_.get()) shake->Hit();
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
    const float scale = NumberScale(numberText_.size());
    text.node().SetLocalScale({scale, scale, 1});
}

float PlayController::NumberScale(size_t digits) {
    constexpr float kFullSizeDigits = 8, kSmallest = 0.45f;
    if (static_cast<float>(digits) <= kFullSizeDigits) return 1;
    return std::max(kSmallest, kFullSizeDigits / static_cast<float>(digits));
}

float PlayController::CrowdScale(size_t inAir) {
    constexpr size_t kRoomy = 6;
    constexpr float kPerExtra = 0.03f, kSmallest = 0.65f;
    if (inAir <= kRoomy) return 1;
    return std::max(kSmallest, 1 - kPerExtra * static_cast<float>(inAir - kRoomy));
}

engine::Vec3 PlayController::KeepOnCanvas(engine::Vec3 at, float halfWidth) {
    const float reach = std::max(0.f, kCanvasHalfWidth - halfWidth - kNumberMargin);
    at.x = std::clamp(at.x, -reach, reach);
    return at;
}

engine::Vec3 PlayController::NumberFlight::At(float time) const {
    const float u = std::clamp((time - startedAt) / seconds, 0.f, 1.f);
    if (u < 0.5f) return from + (rise - from) * (u * 2);
    return rise + (fall - rise) * ((u - 0.5f) * 2);
}

engine::Vec3 PlayController::ClearFlight(const NumberFlight& flight,
                                         std::span<const NumberFlight> others) {
    // Moments of the flight compared. The first eighth is left out: numbers that appear together
    // at one hit cannot be apart at once, only from there on.
    constexpr int kSamples = 8;
    auto meetings = [&](engine::Vec3 shift) {
        int met = 0;
        for (int k = 2; k <= kSamples; ++k) {
            const float time = flight.startedAt + flight.seconds * static_cast<float>(k) / kSamples;
            const float u = static_cast<float>(k) / kSamples;
            const engine::Vec3 at =
                u < 0.5f ? flight.from + (flight.rise + shift - flight.from) * (u * 2)
                         : flight.rise + shift + (flight.fall - flight.rise) * ((u - 0.5f) * 2);
            for (const NumberFlight& other : others) {
                if (time < other.startedAt || time > other.startedAt + other.seconds) continue;
                const engine::Vec3 there = other.At(time);
                if (std::abs(there.x - at.x) < other.halfWidth + flight.halfWidth &&
                    std::abs(there.y - at.y) < kNumberLine)
                    ++met;
            }
        }
        return met;
    };
    // Straight up first, a line at a time (a column reads well), then the same beside it.
    const float step = 2 * flight.halfWidth + kNumberLine / 2;
    engine::Vec3 best{};
    int fewest = -1;
    for (const float side : {0.f, -1.f, 1.f}) {
        for (int lane = 0; lane <= kNumberLanes; ++lane) {
            const engine::Vec3 shift{side * step, static_cast<float>(lane) * kNumberLine, 0};
            const int met = meetings(shift);
            if (met == 0) return shift;
            if (fewest < 0 || met < fewest) {
                fewest = met;
                best = shift;
            }
        }
    }
    return best;
}

engine::Routine PlayController::EffectAction(engine::Handle<engine::Node> obj, float time) {
    engine::Node* o = obj.get();
    if (!o) co_return;
    engine::Random& random = *runtime().random;
    const engine::Vec3 drawn = PointGroup::RandomPointOf(*o->Child(0), random);
    engine::Vec3 m1 =
        FallPoint(drawn, o->WorldPosition().x, PointGroup::Read(*o->Child(1)), random);
    // Numbers in the air at once keep apart all the way: a new one takes a line above or a
    // place beside where it was drawn when its flight would cross another's.
    std::erase_if(flights_,
                  [this](const NumberFlight& n) { return numberClock_ > n.startedAt + n.seconds; });
    const float crowd = CrowdScale(flights_.size());
    o->SetLocalScale(o->localScale() * crowd);
    const auto* text = o->GetComponent<engine::Text>();
    const float halfWidth = 0.3f * static_cast<float>(text ? text->fontSize() : 36) *
                            static_cast<float>(text ? text->text().size() : 1) * o->localScale().x;
    NumberFlight flight{o->WorldPosition(),
                        KeepOnCanvas(drawn, halfWidth),
                        KeepOnCanvas(m1, halfWidth),
                        halfWidth,
                        numberClock_,
                        time};
    const engine::Vec3 shift = ClearFlight(flight, flights_);
    flight.rise = KeepOnCanvas(flight.rise + shift, halfWidth);
    flight.fall = KeepOnCanvas(flight.fall + shift, halfWidth);
    flights_.push_back(flight);
    const engine::Vec3 m0 = flight.rise;
    m1 = flight.fall;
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
