/*
 * Swaps the hero's and the support weapons' equipment during play and checks what is built, what
 * is destroyed and what still pays. The tests write levels to the record or call the controller's
 * Refresh methods, then read the node tree, the steel total and engine handles, which turn false
 * once their target is destroyed. The item tests follow the power and speed factors through
 * UseItem and EndItem, also across a replacement. Play has to run first in every case, since it
 * creates the hero weapon the tests work on.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/animation/Animator.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayTemplates.h"
#include "game/play/Weapon.h"

namespace {

using tarvolin::BigInteger;

class Equipment : public PlayTest {
protected:
    void SetUp() override {
        Play();
        controller->itemProbaility = 0;
        hero().critical = 0;
    }
    // Counts direct children only and skips destroyed ones, which would otherwise be counted
    // beside their replacement.
    size_t ChildrenNamed(const char* root, const std::string& name) const {
        size_t n = 0;
        for (const auto& c : playView->Find(root).children())
            n += c->name() == name && !c->destroyed();
        return n;
    }
    // Searches by idx because the position in the list does not give the weapon number, and
    // entries may be empty. The pointer is good only until that weapon is replaced, so look it up
    // again after Own.
    tarvolin::Weapon* SupportWeapon(int idx) const {
        for (auto& w : controller->weapons)
            if (w && w->idx == idx) return w.get();
        return nullptr;
    }
    // The level is written first because the refresh calls receive only the index and take the
    // level from the record. Power comes last so that it reaches the weapon RefreshWeapon has just
    // put in place.
    void Own(int idx, int level) {
        record().weaponLevels[idx] = level;
        controller->RefreshWeapon(idx);
        controller->RefreshWeaponPower(idx);
    }
};

TEST_F(Equipment, PlayBuildsEveryLookFromTheRecord) {
    EXPECT_TRUE(playView->activeSelf());
    EXPECT_EQ(ChildrenNamed("HeroWeaponRoot", "HeroWeapon"), 1u);
    // The bullets are siblings of the weapon under the same root, not its children, so replacing
    // the weapon has to remove them as well.
    EXPECT_EQ(ChildrenNamed("HeroWeaponRoot", "HeroBullet"), 15u);
    EXPECT_EQ(ChildrenNamed("HeroCostumeRoot", "HeroCostume"), 1u);
    EXPECT_EQ(ChildrenNamed("SteelSheetRoot", "SteelSheet"), 1u);
    EXPECT_EQ(ChildrenNamed("LastWeaponRoot", "LastWeapon"), 1u);
    EXPECT_TRUE(controller->weapons.empty()) << "no support weapon is owned at a fresh start";
    EXPECT_FALSE(controller->lastWeapon->node().activeSelf()) << "the last weapon waits hidden";
    EXPECT_EQ(hero().power, tarvolin::GameData::heroBulletList[0].power);
    auto* idle =
        playView->Find({"HeroCostumeRoot", "HeroCostume"}).GetComponent<engine::Animator>();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->currentStateName(), "Idle0");
}

TEST_F(Equipment, ReplacingTheWeaponMidFlightDestroysItsBulletsWithoutPaying) {
    // A known power above zero makes a late arrival visible: a single old bullet landing would
    // leave steel at 5 or more.
    hero().power = BigInteger(5);
    for (int i = 0; i < 10; ++i) hero().FireBullet();
    Seconds(0.2);
    std::vector<engine::Handle<engine::Node>> old;
    // Handles, not pointers, because these nodes are about to be destroyed and are tested
    // afterwards.
    for (auto& b : hero().bulletList) old.push_back(b);
    engine::Handle<tarvolin::HeroWeapon> oldWeapon = controller->heroWeapon;

    controller->RefreshHeroWeaponCostume(3);
    EXPECT_FALSE(oldWeapon) << "destroyed at once";
    for (auto& b : old) EXPECT_FALSE(b) << "its bullets go with it";
    EXPECT_EQ(ChildrenNamed("HeroWeaponRoot", "HeroWeapon"), 1u)
        << "the new copy is alone in this frame";
    EXPECT_EQ(hero().idx, 3);
    EXPECT_EQ(hero().bulletList.size(), 15u);
    EXPECT_EQ(engine::Tweens(scene).RunningCount(), 0u) << "the old flights ended without arriving";
    // Gives a flight that had survived the time to arrive; without this wait, zero steel would
    // prove nothing.
    Land();
    EXPECT_EQ(record().steel, BigInteger(0)) << "no bullet of the old weapon paid";

    // Changing only the bullets does the same, and the weapon stays.
    engine::Handle<tarvolin::HeroWeapon> kept = controller->heroWeapon;
    for (int i = 0; i < 4; ++i) hero().FireBullet();
    Seconds(0.1);
    controller->RefreshHeroBulletCostume(7);
    EXPECT_TRUE(kept);
    EXPECT_EQ(hero().bulletList.size(), 15u);
    EXPECT_EQ(hero().bulletList.front()->RequireComponent<tarvolin::HeroBullet>().idx, 7);
    Land();
    EXPECT_EQ(record().steel, BigInteger(0));
    hero().FireBullet();
    Land();
    // Costume 7 changes only the look. The pay is that of row 0, because the bullet level in the
    // record was not touched.
    EXPECT_EQ(record().steel, tarvolin::GameData::heroBulletList[0].power) << "the new bullets pay";
}

TEST_F(Equipment, ReplacingASupportWeaponMidFlightStopsItsBullets) {
    Own(0, 3);
    tarvolin::Weapon* first = SupportWeapon(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node().name(), "Weapon_0");
    Seconds(1.1);  // the first shot left after one interval and is in the air
    size_t flying = 0;
    // Bullets waiting for their turn are inactive, so this counts just those in the air.
    for (auto& b : first->bulletList) flying += b && b->activeSelf();
    ASSERT_EQ(flying, 1u);
    std::vector<engine::Handle<engine::Node>> oldBullets(first->bulletList.begin(),
                                                         first->bulletList.end());

    Own(0, 5);  // a purchase: tier 5 replaces tier 1
    Frame();    // the old weapon goes at the end of this frame
    // Read after the frame of the swap, so whatever that frame paid is not mistaken for a later
    // arrival.
    const BigInteger paid = record().steel;
    for (auto& b : oldBullets) EXPECT_FALSE(b);
    EXPECT_EQ(controller->weapons.size(), 1u);
    EXPECT_EQ(ChildrenNamed("WeaponRoot", "Weapon_0"), 1u);
    // Shorter than one firing interval: any gain here could come only from a bullet of the old
    // weapon. The further second below gives the new weapon time to fire and hit.
    Seconds(0.9);
    EXPECT_EQ(record().steel, paid)
        << "the destroyed bullet never arrives, the new weapon has not fired yet";
    Seconds(1.0);
    EXPECT_GT(record().steel, paid);
}

TEST_F(Equipment, SupportWeaponTiersFollowTheLevel) {
    // Levels below 5 use tier 1; from there the tier is the level rounded down to a multiple of
    // five, so 14 gives 10 and 49 gives 45. The cases sit on both sides of the steps.
    struct Case {
        int level;
        int tier;
    } cases[] = {{1, 1}, {4, 1}, {5, 5}, {9, 5}, {10, 10}, {14, 10}, {15, 15}, {49, 45}, {50, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(tarvolin::PlayTemplates::WeaponTier(c.level), c.tier) << c.level;
        Own(2, c.level);
        Frame();
        const auto* image =
            SupportWeapon(2)->node().Find("ImageWeapon").GetComponent<engine::Image>();
        EXPECT_EQ(image->sprite(), "Art/Weapon/2_" + std::to_string(c.tier)) << c.level;
    }
    EXPECT_EQ(tarvolin::PlayTemplates::Weapon(0, 14), "Weapon/0_10");
}

TEST_F(Equipment, AnUnownedSupportWeaponChangesNothing) {
    // One owned weapon makes the counts nonzero, so both a wrong removal and a wrong addition
    // would show.
    Own(1, 2);
    const size_t children = playView->Find("WeaponRoot").ChildCount();
    record().weaponLevels[4] = 0;
    controller->RefreshWeapon(4);
    controller->RefreshWeaponPower(4);
    EXPECT_EQ(playView->Find("WeaponRoot").ChildCount(), children);
    EXPECT_EQ(controller->weapons.size(), 1u);
}

TEST_F(Equipment, ReEquippingACostumeReplacesItAndRestartsItsIdle) {
    engine::Handle<engine::Node> before = &playView->Find({"HeroCostumeRoot", "HeroCostume"});
    // Lets the idle animation advance, so that a state time of zero afterwards proves a restart.
    Seconds(0.5);
    controller->RefreshHeroCostume(0);
    EXPECT_FALSE(before);
    auto* animator =
        playView->Find({"HeroCostumeRoot", "HeroCostume"}).GetComponent<engine::Animator>();
    EXPECT_EQ(animator->currentStateName(), "Idle0");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    controller->RefreshSteelSheet(6);
    EXPECT_EQ(ChildrenNamed("SteelSheetRoot", "SteelSheet"), 1u);
    EXPECT_EQ(playView->Find({"SteelSheetRoot", "SteelSheet"})
                  .GetComponent<engine::Animator>()
                  ->currentStateName(),
              "Idle6");
}

TEST_F(Equipment, ItemsInEffectCarryOverToReplacedWeapons) {
    controller->UseItem(0);
    controller->RefreshHeroWeaponCostume(2);
    EXPECT_FLOAT_EQ(hero().addPower, 2.0f);
    // The factors multiply: item 0 gives 2 and item 2 gives 10, so the next new weapon must start
    // at 20, not at 1.
    controller->UseItem(2);
    controller->RefreshHeroWeaponCostume(5);
    EXPECT_FLOAT_EQ(hero().addPower, 20.0f);
    controller->EndItem(2);
    controller->EndItem(0);
    EXPECT_FLOAT_EQ(hero().addPower, 1.0f);

    controller->UseItem(1);
    Own(0, 6);  // bought while item 1 is in effect
    // fireInterval is a speed factor, 2 while item 1 runs and 1 after it. The weapon's own
    // interval keeps its table value throughout, as the last check shows.
    EXPECT_FLOAT_EQ(SupportWeapon(0)->fireInterval, 2.0f);
    EXPECT_FLOAT_EQ(SupportWeapon(0)->addPower, 1.0f);
    controller->EndItem(1);
    EXPECT_FLOAT_EQ(SupportWeapon(0)->fireInterval, 1.0f);
    EXPECT_EQ(SupportWeapon(0)->power, tarvolin::GameData::GetWeaponPower(0, 6));
    EXPECT_FLOAT_EQ(SupportWeapon(0)->interval, tarvolin::GameData::weaponList[0].interval);
}

TEST_F(Equipment, ItemEffectsMultiplyAndEndExactly) {
    Own(3, 1);
    // The reference stays good through all steps because items change factors and do not replace
    // the weapon.
    tarvolin::Weapon& w = *SupportWeapon(3);
    struct Step {
        // The shift by one lets item 0 be ended too, as it has no negative: -1 ends item 0, -2
        // item 1 and -3 item 2. Power runs 2, 20, 20, then 10 and 1 as items 0 and 2 end; speed
        // runs 1, 1.5, 3, 3, 2 and back to 1.
        int use;  // >= 0 UseItem, < 0 EndItem(-use - 1)
        float heroPower, fireInterval, weaponPower, weaponSpeed;
    } steps[] = {
        {0, 2, 1, 2, 1},    {2, 20, 1.5f, 20, 1.5f}, {1, 20, 3, 20, 3},
        {-1, 10, 3, 10, 3}, {-3, 1, 2, 1, 2},        {-2, 1, 1, 1, 1},
        {7, 1, 1, 1, 1},    {-8, 1, 1, 1, 1},  // unlisted numbers change nothing
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.use);
        if (s.use >= 0)
            controller->UseItem(s.use);
        else
            controller->EndItem(-s.use - 1);
        EXPECT_FLOAT_EQ(hero().addPower, s.heroPower);
        EXPECT_FLOAT_EQ(controller->fireInterval, s.fireInterval);
        EXPECT_FLOAT_EQ(w.addPower, s.weaponPower);
        EXPECT_FLOAT_EQ(w.fireInterval, s.weaponSpeed);
    }
}

TEST_F(Equipment, ItemTwoTurnsTheBackgroundLightGreenAndEndingItWhite) {
    auto& cam = *camera.GetComponent<engine::Camera>();
    // A starting colour that is neither white nor the item's green, so restoring the earlier
    // colour could not pass for the expected white.
    cam.SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    controller->UseItem(2);
    const engine::Color green = cam.backgroundColor();
    EXPECT_NEAR(green.r, 0x89 / 255.f, 1e-6);
    EXPECT_NEAR(green.g, 0xFD / 255.f, 1e-6);
    EXPECT_NEAR(green.b, 0x90 / 255.f, 1e-6);
    EXPECT_NEAR(green.a, 1, 1e-6);
    controller->EndItem(2);
    EXPECT_EQ(cam.backgroundColor(), engine::Color::White()) << "white, whatever it was before";
}

TEST_F(Equipment, DirectStrikeWeaponsHitTheirOwnPointWithoutBullets) {
    Own(4, 1);
    tarvolin::Weapon& tesla = *SupportWeapon(4);
    ASSERT_EQ(tesla.bulletType, tarvolin::BulletType::None);
    Frame();
    EXPECT_TRUE(tesla.bulletList.empty());
    const BigInteger shot = tesla.ShotPower();
    const BigInteger before = record().steel;
    // Long enough for one shot and too short for a second, so the gain must equal a single
    // ShotPower.
    Seconds(tesla.interval + 0.05);
    EXPECT_EQ(record().steel - before, shot);
    engine::Text* number = nullptr;
    // The list also holds texts not in use; the active one is the number this strike raised.
    for (auto* t : controller->effectTextList)
        if (t->node().activeSelf()) number = t;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), shot.ToString());
}

}  // namespace
