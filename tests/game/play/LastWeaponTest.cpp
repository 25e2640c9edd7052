/*
 * Follows the last weapon from the shots that fill its gauge, through the strike, to the steel it
 * pays and the red number it shows. Taps and automatic shots raise a count in the record; at 200
 * the weapon is shown, the count goes back to 0 and the animation delivers the payment. Some cases
 * enter this path in the middle by setting the count, by starting the strike or by completing it
 * directly. Changing the weapon's look replaces the object, so a strike still pending has to be
 * settled at that moment.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PlayFixture.h"
#include "engine/animation/Animator.h"
#include "game/play/LastWeapon.h"

namespace {

using tarvolin::BigInteger;

class LastWeaponGauge : public PlayTest {
protected:
    // Drops are switched off and critical hits ruled out, so that neither chance changes what a
    // case measures.
    void SetUp() override {
        Play();
        controller->itemProbaility = 0;
        hero().critical = 0;
    }
    engine::Image& bar() const {
        return gameView->Find("ImageLastWeaponGaugeBar").RequireComponent<engine::Image>();
    }
    std::string count() const {
        return gameView->Find("TextLastWeaponGaugeCount").RequireComponent<engine::Text>().text();
    }
    // Looks the weapon up anew on each call, since RefreshLastWeapon() replaces the object. A
    // reference kept from before a refresh must not be used after it.
    tarvolin::LastWeapon& weapon() const { return *controller->lastWeapon; }
};

TEST_F(LastWeaponGauge, AFreshRecordShowsAnEmptyGauge) {
    EXPECT_EQ(count(), "0/200");
    EXPECT_EQ(bar().fillAmount(), 0);
    controller->OnTouch();
    // No frame has been stepped since the tap, so the count rises when the shot is fired, not when
    // it lands.
    EXPECT_EQ(count(), "1/200");
    EXPECT_FLOAT_EQ(bar().fillAmount(), 1.0f / 200);
}

// The tap raises 199 to 200, which starts the strike and sets the count to 0 within the same call.
// The gauge is drawn after that, so it goes from 199 to 0 and does not show 200/200.
TEST_F(LastWeaponGauge, TheTwoHundredthShotFiresAndResetsBeforeTheGaugeIsDrawn) {
    record().lastWeaponTouchCount = 199;
    const size_t writes = prefs.writeCount();
    controller->OnTouch();
    EXPECT_TRUE(weapon().node().activeSelf()) << "shown";
    EXPECT_EQ(weapon().ani->currentStateName(), "Show");
    EXPECT_EQ(record().lastWeaponTouchCount, 0);
    EXPECT_GT(prefs.writeCount(), writes) << "the reset saves the record";
    EXPECT_EQ(count(), "0/200");
    EXPECT_EQ(bar().fillAmount(), 0);
}

// An edited or damaged record may hold any count: the gauge neither overflows nor sticks below
// zero, so the weapon fires again.
TEST_F(LastWeaponGauge, AStoredCountOutOfRangeStillEndsInAStrike) {
    // Adding one to the largest int32 would overflow, so the count has to be limited before it is
    // raised. A negative count is treated as 0, which is why -7 becomes 1 and not -6.
    for (const int32_t stored : {std::numeric_limits<int32_t>::max(), 5000, -7}) {
        record().lastWeaponTouchCount = stored;
        // The strike of the round before is still showing, as no frames are stepped here. Hiding
        // the weapon makes its being active afterwards proof of a new strike.
        weapon().node().SetActive(false);
        controller->OnTouch();
        if (stored < 0) {
            EXPECT_EQ(record().lastWeaponTouchCount, 1) << stored;
            EXPECT_EQ(count(), "1/200") << stored;
        } else {
            EXPECT_TRUE(weapon().node().activeSelf()) << stored;
            EXPECT_EQ(record().lastWeaponTouchCount, 0) << stored;
            EXPECT_EQ(count(), "0/200") << stored;
        }
    }
}

// The gauge counts shots as they are fired, so an arrival reported on its own, or an item being
// used and ended, must leave the count as it was.
TEST_F(LastWeaponGauge, AutomaticShotsCountButSupportHitsAndItemsDoNot) {
    controller->autoFireInterval = 0.5f;
    // Five frames of 0.25 s make 1.25 s: shots fall due at 0.5 and 1.0, and the third would come
    // at 1.5.
    Seconds(1.01, 0.25f);
    EXPECT_EQ(record().lastWeaponTouchCount, 2);
    controller->autoFireInterval = 0;
    controller->OnHeroBulletArrival(BigInteger(5), {0, 0, 0});
    controller->UseItem(0);
    controller->EndItem(0);
    EXPECT_EQ(record().lastWeaponTouchCount, 2);
}

// Item 0 doubles the strike, item 2 makes it ten times as large, and both together give 20; item 1
// leaves it alone. With a power of 1000 and both items the payment is 1000 x multiplier x 20.
TEST_F(LastWeaponGauge, TheStrikePaysHeroPowerTimesTheLevelMultiplier) {
    const int multiplier = tarvolin::GameData::lastWeaponList[0].power;
    struct Case {
        std::vector<int> items;
        int factor;
    } cases[] = {{{}, 1}, {{0}, 2}, {{0, 2}, 20}, {{2}, 10}, {{1}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        hero().power = BigInteger(1000);
        for (int item : c.items) controller->UseItem(item);
        const BigInteger before = record().steel;
        // Called directly, so the payment is checked without the animation that normally leads to
        // it.
        controller->CompleteLastWeaponFire({150, 0, 0});
        EXPECT_EQ(record().steel - before, BigInteger(1000 * multiplier * c.factor));
        // Items must be ended before the next round, or their factors would carry over into it.
        for (int item : c.items) controller->EndItem(item);
    }
}

TEST_F(LastWeaponGauge, ItsOwnAnimationStrikesOnceAndHidesIt) {
    hero().power = BigInteger(1000);
    record().lastWeaponLevel = 2;
    const BigInteger expected(1000 * tarvolin::GameData::lastWeaponList[2].power);
    // The position is taken before the strike so that it can be compared once the animation has
    // ended and the weapon is hidden.
    const engine::Vec3 rest = weapon().node().Find("ImageLastWeapon").localPosition();
    const BigInteger before = record().steel;
    controller->FireLastWeapon();
    bool sawRedNumber = false;
    // The weapon hides itself at the end of its animation, which stops the loop. The limit of 80
    // frames, 2 s, keeps the case from hanging if it does not.
    for (int frame = 0; frame < 80 && weapon().node().activeSelf(); ++frame) {
        Frame();
        // The red number is made during the strike and is not in effectTextList, so each frame
        // looks for it among the children of the effect root. The colour tells it from the pooled
        // numbers.
        for (const auto& child : controller->effectRoot->children()) {
            auto* t = child->GetComponent<engine::Text>();
            if (!t || !child->activeSelf() || t->color() != engine::Color{1, 0, 0, 1}) continue;
            sawRedNumber = true;
            EXPECT_EQ(t->text(), expected.ToString());
            EXPECT_EQ(child->localScale(), (engine::Vec3{1.5f, 1.5f, 1.5f}));
        }
    }
    EXPECT_FALSE(weapon().node().activeSelf()) << "End hid it";
    EXPECT_EQ(weapon().node().Find("ImageLastWeapon").localPosition(), rest);
    EXPECT_EQ(record().steel - before, expected) << "paid exactly once, no pooled number, no drop";
    EXPECT_TRUE(sawRedNumber);
}

TEST_F(LastWeaponGauge, TheRedNumberHidesAtOneAndAHalfAndGoesAtTwoSeconds) {
    const size_t children = controller->effectRoot->ChildCount();
    controller->LastWeaponDamageEffect(BigInteger(99), {0, 0, 0});
    ASSERT_EQ(controller->effectRoot->ChildCount(), children + 1);
    // The newest child is the last one. It is held by a handle, which turns false once the node is
    // destroyed, where a plain pointer would be left dangling.
    engine::Handle<engine::Node> red = controller->effectRoot->children().back().get();
    EXPECT_EQ(controller->effectTextList.size(), 30u) << "not taken from the pool";
    // The waits add up to 1.45, 1.55 and 2.05 s, which puts one check just before the hiding, one
    // just after it and one just after the removal.
    Seconds(1.45);
    EXPECT_TRUE(red->activeSelf());
    Seconds(0.1);
    ASSERT_TRUE(red);
    EXPECT_FALSE(red->activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(red) << "destroyed two seconds after it was made";
}

TEST_F(LastWeaponGauge, EquippingAnotherLookMidStrikePaysThePendingStrikeOnce) {
    hero().power = BigInteger(1000);
    const BigInteger strike(1000 * tarvolin::GameData::lastWeaponList[0].power);
    controller->FireLastWeapon();
    Seconds(0.3);  // flying in
    // The handle shows whether the old weapon object is really gone after the refresh, as
    // controller->lastWeapon will then refer to the new one.
    engine::Handle<tarvolin::LastWeapon> old = controller->lastWeapon;
    const BigInteger before = record().steel;
    controller->RefreshLastWeapon(5);
    EXPECT_FALSE(old);
    EXPECT_EQ(weapon().idx, 5);
    EXPECT_FALSE(weapon().node().activeSelf()) << "the new look waits hidden";
    EXPECT_EQ(record().steel - before, strike) << "the strike in flight is paid as it goes";
    // Two seconds outlast the whole animation, so a second payment left behind by the old strike
    // would have shown up by now.
    Seconds(2);
    EXPECT_EQ(record().steel - before, strike) << "and never a second time";

    // A strike that has already paid is not paid again by a change of look.
    record().lastWeaponTouchCount = 199;
    controller->OnTouch();
    Seconds(2);
    const BigInteger afterStrike = record().steel;
    // No frame is stepped after afterStrike is read, so a difference could come only from the
    // refresh itself.
    controller->RefreshLastWeapon(0);
    EXPECT_EQ(record().steel, afterStrike);
}

}  // namespace
