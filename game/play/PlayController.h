#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/animation/CatmullRomPath.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "game/core/BigInteger.h"
#include "game/core/Singleton.h"
#include "game/play/NumberPlacement.h"
#include "game/play/PointGroup.h"
#include "game/state/DataManager.h"

namespace engine {
class Camera;
class Random;
class Image;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

class HeroWeapon;
class HitShake;
class LastWeapon;
class Weapon;

// The single owner of the play field: it fires the hero weapon on taps and on its own timer,
// turns every arrival into steel with a floating number, drops items, saves the player record
// every five seconds and keeps the looks and balance values on the field in step with the
// player's levels.
class PlayController : public Singleton<PlayController> {
public:
    static constexpr const char* kTypeName = "PlayController";
    static constexpr int kEffectTextPoolSize = 30;

    // The scene parts outside the play field that the controller reads. The service object
    // made by the accessor finds them through the boot object and the screen manager; a test
    // hands them over.
    struct Scenery {
        engine::Node* mainCanvas = nullptr;
        engine::Node* gameViewRoot = nullptr;
        engine::Node* mainCamera = nullptr;
    };

    PlayController() = default;
    explicit PlayController(Scenery scenery) : scenery_(scenery) {}
    PlayController(const PlayController&) = delete;

    void Awake() override;
    void Update(float dt) override;

    // Set-up and the frame's work.
    void Play();
    void Reset();
    void DestroyChilds(engine::Node& root);
    void OnTouch();
    void OnHeroBulletArrival(const BigInteger& power, engine::Vec3 effectWorldPos);
    void OnBulletExplosionEffect(engine::Vec3 worldPosition, const BigInteger& power);
    engine::Routine EffectAction(engine::Handle<engine::Node> obj, float time);
    // Where a floating number that rose to `rise` from x = `fromX` comes down: on the side it
    // rose to, inside the fall box.
    static engine::Vec3 FallPoint(engine::Vec3 rise, float fromX, const PointGroup& fall,
                                  engine::Random& random);
    // The floating numbers' flights and the spacing they keep (see NumberPlacement).
    using NumberFlight = NumberPlacement::Flight;
    static constexpr float kNumberLine = NumberPlacement::kLine;
    static constexpr int kNumberLanes = NumberPlacement::kLanes;
    static constexpr float kNumberSettle = NumberPlacement::kSettle;
    // How far to draw a flight's number from its node so that it stays clear of `others` the
    // whole way once grown, at its own size (NumberPlacement::Find). `cover`, when given,
    // receives how much of the others the place still covers (0: clear).
    static engine::Vec3 ClearFlight(const NumberFlight& flight,
                                    std::span<const NumberFlight> others, float* cover = nullptr);
    // The sizes a number tries, largest first, when it finds no clear place.
    static constexpr std::array<float, 3> kNumberShrinks{1.f, 0.8f, 0.65f};
    static constexpr float kSmallestNumber = 0.4f;  // a number's scale that still reads well
    // The scale that keeps a number of `digits` digits within the width of about eight: long
    // numbers are drawn smaller instead of running across the field.
    static float NumberScale(size_t digits);
    // A thick stream of numbers (`inAir` of them flying already) is drawn smaller, so more of
    // them fit apart.
    static float CrowdScale(size_t inAir);
    // Moves a number of half width `halfWidth` sideways so that all of it stays on the field.
    static engine::Vec3 KeepOnCanvas(engine::Vec3 at, float halfWidth) {
        return NumberPlacement::KeepOnCanvas(at, halfWidth);
    }
    // The item kind of a drop draw r in [0, 100]: 63 % red, 30 % blue, 7 % green.
    static int DropKind(float r) { return r < 63 ? 0 : (r < 93 ? 1 : 2); }
    void RefreshHeroBulletPower();
    void RefreshHeroAutoInterval();
    void RefreshHeroCritical();
    void RefreshSteelSheetProbaility();

    // Equipment.
    void RefreshHeroWeaponCostume(int idx);
    void RefreshHeroBulletCostume(int idx);
    void RefreshHeroCostume(int idx);
    void RefreshWeapon(int idx);
    void RefreshWeaponPower(int idx);
    void RefreshSteelSheet(int idx);
    void RefreshLastWeapon(int idx);

    // Touch gauge and last weapon.
    void AddLastWeaponTouchCount();
    void RefreshLastWeaponGaugeBar();
    void FireLastWeapon();
    void CompleteLastWeaponFire(engine::Vec3 worldPos);
    void LastWeaponDamageEffect(const BigInteger& power, engine::Vec3 worldPos);

    // Items.
    void SteelSheetItemEffect();
    void UseItem(int num);
    void EndItem(int num);

    // What each item does while it lasts, to the hero and every support weapon: its power and
    // its firing speed are multiplied (the factors are exact in floats, so ending an item
    // divides back to the value before it).
    struct ItemEffect {
        int power;
        float speed;
    };
    static constexpr int kItemKinds = 3;
    static constexpr std::array<ItemEffect, kItemKinds> kItemEffects = {
        {{2, 1.0f}, {1, 2.0f}, {10, 1.5f}}};

    // True once Play has built the field; taps before that are refused.
    bool isPlaying() const { return playing_; }
    // The floating numbers' flights kept for spacing: those in the air and those that landed
    // in the last tenth of a second.
    size_t numbersInAir() const { return flights_.size(); }
    engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;

    engine::Node* rootTrans = nullptr;
    engine::Node* effectRoot = nullptr;
    int max_lastweapon_touch_count = 200;
    engine::Image* lastWeaponTouchGaugeBar = nullptr;
    engine::Text* lastWeaponTouchGaugeCountText = nullptr;
    // The two timers stay float: each goes back to 0 when it fires, so neither holds more than
    // one period however long the game runs.
    float autoFireCurrentTime = 0;
    float fireInterval = 1.0f;
    float autoFireInterval = 0;
    float currentTime = 0;
    float autoSaveTime = 5.0f;
    std::array<engine::Vec3, 3> itemButtonPos{};
    float itemProbaility = 0;
    std::array<engine::Node*, 3> itemTemplates{};
    std::vector<std::vector<engine::Node*>> itemFlyerPools;
    engine::Text* effectTextTemplate = nullptr;
    std::vector<engine::Text*> effectTextList;
    bool itemUse0 = false;
    bool itemUse1 = false;
    bool itemUse2 = false;
    engine::Handle<HeroWeapon> heroWeapon;
    engine::Handle<LastWeapon> lastWeapon;
    std::vector<engine::Handle<Weapon>> weapons;

private:
    // The flag itemUse0, itemUse1 or itemUse2 of item `num` (0 to 2).
    bool& ItemInUse(int num);
    // Writes a number into the reused text buffer and shows it on `text`.
    void ShowNumber(engine::Text& text, const BigInteger& number);

    DataManager::UserData& userData() const;
    void FindScenery();
    engine::Node& Look(const char* name, const std::string& path, engine::Node& root);
    // A look whose animator idles in state "Idle" + idx.
    engine::Node& IdlingLook(const char* name, const std::string& path, const char* root, int idx);
    engine::Text& MakeEffectText();
    void FireHero();

    Scenery scenery_;
    engine::Camera* camera_ = nullptr;
    BigInteger thirtyTouches_{30};  // the touch count whose hits always drop an item
    bool playing_ = false;
    std::string numberText_;             // reused by every floating number
    std::vector<NumberFlight> flights_;  // the floating numbers in the air
    engine::CatmullRomPath numberPath_;  // a new number's curve, traced and then followed
    NumberPlacement numberPlacement_;    // finds each new number its place, its storage kept
    engine::Handle<HitShake> sheetShake_;
};

}  // namespace tarvolin
