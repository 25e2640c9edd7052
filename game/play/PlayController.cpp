#include "game/play/PlayController.h"

#include <algorithm>
#include <array>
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

// Scenery handed to the constructor wins: a set mainCanvas ends the search, so whoever passes one
// must pass gameViewRoot as well, which Awake dereferences. A null mainCamera is tolerated.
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
    // The field stays hidden until Play shows it.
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
    // One pool of flyers per item kind, because each kind is copied from its own template.
    itemFlyerPools.assign(3, {});
    engine::Node& gameView = *scenery_.gameViewRoot;
    // Taken once here as the end points of the item flights; a button that moves later is not
    // followed.
    for (int k = 0; k < 3; ++k)
        itemButtonPos[k] = gameView.Find("ButtonItem" + std::to_string(k)).WorldPosition();
    lastWeaponTouchGaugeBar =
        &gameView.Find("ImageLastWeaponGaugeBar").RequireComponent<engine::Image>();
    lastWeaponTouchGaugeCountText =
        &gameView.Find("TextLastWeaponGaugeCount").RequireComponent<engine::Text>();
    // May stay null: ScreenToWorld then falls back to the scene's own conversion, and item 2
    // leaves the background alone.
    camera_ = scenery_.mainCamera ? scenery_.mainCamera->GetComponent<engine::Camera>() : nullptr;
    Reset();
    PlayTemplates::CheckAll(*runtime().templates, *runtime().resources);
}

// Empties the five equipment roots but not EffectRoot, whose labels and flyers are held by raw
// pointers in effectTextList and itemFlyerPools and would be left dangling.
void PlayController::Reset() {
    for (const char* name :
         {"HeroWeaponRoot", "HeroCostumeRoot", "WeaponRoot", "SteelSheetRoot", "LastWeaponRoot"})
        DestroyChilds(rootTrans->Find(name));
}

// Gathers handles to the children before destroying them, so the list being walked is not the one
// that destruction changes.
void PlayController::DestroyChilds(engine::Node& root) {
    std::vector<engine::Handle<engine::Node>> children;
    for (const auto& child : root.children()) children.emplace_back(child.get());
    DestroyAllNow(&scene(), children);
}

// The order matters: the hero weapon must exist before its power and critical can be written to
// it, and the support weapons must stand in the list before RefreshWeaponPower looks for them.
// playing_ is set last, so OnTouch refuses taps until the field is complete.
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

// The label is added to the pool hidden, which marks it as free; the caller activates it to claim
// it.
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

// Shared by taps and auto fire, so both fill the last weapon's gauge; without a hero weapon
// neither fires nor counts.
void PlayController::FireHero() {
    if (!heroWeapon) return;
    heroWeapon->FireBullet();
    AddLastWeaponTouchCount();
}

void PlayController::OnTouch() {
    if (!playing_) return;  // the field is not built yet: nothing to fire
    // Counted before the shot, so the bullet of the thirtieth tap can arrive while the count reads
    // 30, which is what OnHeroBulletArrival compares with.
    userData().AddTouchCount(1, false);
    FireHero();
}

void PlayController::OnHeroBulletArrival(const BigInteger& power, engine::Vec3 effectWorldPos) {
    DataManager::UserData& data = userData();
    data.AddSteel(power, false);
    if (HitShake* shake = sheetShake_.get()) shake->Hit();
    OnBulletExplosionEffect(effectWorldPos, power);
    // Holds for every bullet that lands while the count is 30, not just one.
    if (data.touchCount == thirtyTouches_) SteelSheetItemEffect();
    const float r = runtime().random->Range(0.f, 100.f);
    // itemProbaility is a percentage: at 2.5, draws below 2.5 out of 100 drop an item. This draw
    // is independent of the touch count, so one hit can drop two items.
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
    // EffectAction measures the label and may shrink it further before its first wait, so it has
    // to start while the label has its full scale. The scale read next is the final one; shrinking
    // to 0.4 of it any earlier would make the flight's box too small.
    StartCoroutine(EffectAction(&obj, 1.0f));
    // It grows out of the hit, so the numbers that left the same place just before stay legible.
    const engine::Vec3 grown = obj.localScale();
    obj.SetLocalScale({grown.x * 0.4f, grown.y * 0.4f, grown.z});
    engine::Tweens(obj).Scale(obj, grown, kNumberSettle, engine::Ease::OutQuad);
}

// Also resets the scale, which a reused label still has from its previous flight.
void PlayController::ShowNumber(engine::Text& text, const BigInteger& number) {
    numberText_.clear();
    number.AppendString(numberText_);
    text.SetText(numberText_);
    const float scale = NumberScale(numberText_.size());
    text.node().SetLocalScale({scale, scale, 1});
}

// Up to 8 digits keep full size; beyond that the scale falls as 8 / digits. For example 10 digits
// give 0.8 and 16 give 0.5, while 20 would give 0.4 and are held at 0.45.
float PlayController::NumberScale(size_t digits) {
    constexpr float kFullSizeDigits = 8, kSmallest = 0.45f;
    if (static_cast<float>(digits) <= kFullSizeDigits) return 1;
    return std::max(kSmallest, kFullSizeDigits / static_cast<float>(digits));
}

// Each number beyond six takes 0.03 off the scale: 10 in the air give 1 - 0.03 * 4 = 0.88, and
// from 18 on the floor of 0.65 holds.
float PlayController::CrowdScale(size_t inAir) {
    constexpr size_t kRoomy = 6;
    constexpr float kPerExtra = 0.03f, kSmallest = 0.65f;
    if (inAir <= kRoomy) return 1;
    return std::max(kSmallest, 1 - kPerExtra * static_cast<float>(inAir - kRoomy));
}

// Offers the placement a single size, 1, so the answer is purely a shift and never a smaller
// number.
engine::Vec3 PlayController::ClearFlight(const NumberFlight& flight,
                                         std::span<const NumberFlight> others, float* cover) {
    NumberPlacement placement;
    constexpr std::array<float, 1> kOwnSize{1.f};
    const NumberPlacement::Place place = placement.Find(flight, others, kOwnSize);
    if (cover) *cover = place.cover;
    return place.shift;
}

engine::Routine PlayController::EffectAction(engine::Handle<engine::Node> obj, float time) {
    engine::Node* o = obj.get();
    if (!o) co_return;
    // The rise and fall boxes hang from the label's rectangle: read them where the template has it.
    const engine::Vec2 pivot = effectTextTemplate->node().rect().pivot;
    o->rect().pivot = pivot;
    engine::Random& random = *runtime().random;
    const engine::Vec3 m0 = PointGroup::RandomPointOf(*o->Child(0), random);
    const engine::Vec3 m1 =
        FallPoint(m0, o->WorldPosition().x, PointGroup::Read(*o->Child(1)), random);
    // Numbers in the air at once keep apart all the way: a new one is drawn a line above or a
    // place beside its node when its flight would cross another's.
    // Timed on the scene's own clock, in double: a float total of frame steps stops moving
    // some 145 hours into a run, and then no flight would ever end.
    const double now = runtime().time.time;
    std::erase_if(flights_, [now](const NumberFlight& n) {
        return now > n.startedAt + n.seconds + 0.1f;  // hidden by now
    });
    // A crowd draws numbers smaller, but never below what reads well.
    const engine::Vec3 asShown = o->localScale();
    const float crowd = std::max(CrowdScale(flights_.size()),
                                 std::min(1.f, kSmallestNumber / std::max(asShown.x, 1e-6f)));
    engine::Vec3 grown = asShown * crowd;
    o->SetLocalScale(grown);
    const auto* text = o->GetComponent<engine::Text>();
    // The digits' box by the renderer's measure: 0.6 of the font size wide each, 1.2 high.
    const float fontSize = static_cast<float>(text ? text->fontSize() : 36);
    const float digits = static_cast<float>(text ? text->text().size() : 1);
    const float halfWidth = 0.3f * fontSize * digits * grown.x;
    const float halfHeight = 0.6f * fontSize * grown.y;
    NumberFlight path{o->WorldPosition(), m0, m1, halfWidth, now, time, halfHeight};
    const std::array<engine::Vec3, 2> through{m0, m1};
    numberPath_.Build(path.from, through);
    for (size_t i = 0; i <= NumberFlight::kTrackSteps; ++i)
        path.track[i] = numberPath_.At(static_cast<float>(i) / NumberFlight::kTrackSteps);
    path.traced = true;
    // Where no place is clear, a smaller number may find one, but none too small to read.
    std::array<float, kNumberShrinks.size()> sizes{};
    size_t tried = 0;
    for (const float smaller : kNumberShrinks) {
        if (smaller < 1 && grown.x * smaller < kSmallestNumber) break;
        sizes[tried++] = smaller;
    }
    const NumberPlacement::Place place =
        numberPlacement_.Find(path, flights_, std::span(sizes.data(), tried));
    const engine::Vec3 shift = place.shift;
    path.halfWidth *= place.size;
    path.halfHeight *= place.size;
    grown = grown * place.size;
    o->SetLocalScale(grown);
    flights_.push_back(NumberPlacement::Shifted(path, shift));
    // The label is drawn `shift` from its node by moving the rectangle around the node.
    const engine::Vec2 box = o->rect().size;
    if (box.x > 0 && box.y > 0 && grown.x > 0 && grown.y > 0)
        o->rect().pivot = {pivot.x - shift.x / (box.x * grown.x),
                           pivot.y - shift.y / (box.y * grown.y)};
    engine::Tweens(*o).Path(*o, numberPath_, time, engine::Ease::Linear);
    co_await engine::Seconds(time);
    if (engine::Node* still = obj.get()) still->SetActive(false);
}

// Markers 0 and 1 bound x, markers 2 and 3 bound y. The fall continues outward from the rise: from
// x = 100, a rise to 80 with the left marker at 20 comes down between 20 and 80. A rise straight
// up counts as the right side.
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

// The tables are read with at(), here and in the three methods below, so a level outside its table
// throws. They go by the upgrade level, not by the costume that is equipped.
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
