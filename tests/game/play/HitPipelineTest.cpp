/*
 * Checks what a hit is worth and what it shows, from the shot to the steel added to the record.
 * The hero's cases fire real bullets on the field that PlayTest opens and step frames until they
 * land; the support weapon's power, some of the drops and the floating numbers are reached by
 * direct calls instead. Rounds inside one case share the same hero, pools and record, so payments
 * and drops are read as differences from a value taken just before.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/ImageColorRandomChanger.h"
#include "game/play/Weapon.h"

namespace {

using tarvolin::BigInteger;

class HitPipeline : public PlayTest {
protected:
    // The critical chance is not set here, so a case that compares exact payments has to set it
    // before it fires.
    void SetUp() override {
        Play();
        controller->itemProbaility = 0;  // no drops unless a case asks for them
        // An automatic shot landing during Land() would be counted in the difference ShotPays()
        // takes, so the hero fires only when told to.
        controller->autoFireInterval = 0;
    }
    // One shot of the hero weapon, landed; the steel it paid.
    BigInteger ShotPays() {
        // The steel is read before the shot, so what earlier rounds paid does not matter. Land()
        // then waits for all tweens in the scene, not just the bullet's, so that the next call
        // normally starts with nothing moving.
        const BigInteger before = record().steel;
        hero().FireBullet();
        Land();
        return record().steel - before;
    }
};

// The factor is cut to whole tenths, multiplied with the power and divided by ten, and a critical
// hit then doubles the result. For the last row that is 123456789 x 20 / 10 = 246913578, doubled
// to 493827156, which still fits the int of the table. The order matters: doubling before the
// division would give 21 instead of 20 for a power of 7 at 1.5, because the remainder would no
// longer be dropped first.
TEST_F(HitPipeline, HeroShotsDeliverPowerTimesTheTruncatedFactor) {
    struct Case {
        int power;
        float addPower;
        float critical;
        int paid;
    } cases[] = {
        {7, 1.0f, 0, 7},
        {7, 2.0f, 0, 14},
        {7, 10.0f, 0, 70},
        {7, 20.0f, 0, 140},
        {7, 1.0f, 100, 14},  // a critical hit doubles the divided value
        {7, 1.05f, 0, 7},    // 10.5 is truncated to 10 before the multiplication
        {7, 1.19f, 0, 7},    // 11.9 -> 11: 77 / 10 drops the remainder
        {7, 1.5f, 0, 10},    // 15: 105 / 10 = 10
        {7, 0.5f, 0, 3},     // 5: 35 / 10 = 3 (item 0 ended on a weapon made at 1.0)
        {123456789, 2.0f, 100, 493827156},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.power << " x " << c.addPower << " critical " << c.critical);
        // All three inputs are written in each round, as the hero keeps them from one shot to the
        // next.
        hero().power = BigInteger(c.power);
        hero().addPower = c.addPower;
        hero().critical = c.critical;
        EXPECT_EQ(ShotPays(), BigInteger(c.paid));
    }
}

// With a power of 1 a plain hit pays 1 and a critical one pays 2, so the payment alone tells which
// of the two was drawn.
TEST_F(HitPipeline, CriticalChanceZeroNeverAndHundredAlmostAlways) {
    hero().power = BigInteger(1);
    hero().critical = 0;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ShotPays(), BigInteger(1));
    hero().critical = 100;
    int doubled = 0;
    // The comparison adds 1 for a doubled payment and 0 for a plain one, so the sum is the number
    // of critical hits.
    for (int i = 0; i < 200; ++i) doubled += ShotPays() == BigInteger(2);
    EXPECT_EQ(doubled, 200) << "only a draw of exactly 100 misses, one chance in 2^24";
}

TEST_F(HitPipeline, ArrivalShowsThePlainNumberWhereTheImageLanded) {
    hero().power = BigInteger(1234567);
    hero().critical = 0;
    hero().FireBullet();
    // Only one shot has been fired, so the one active entry of the bullet list is the bullet in
    // flight.
    tarvolin::HeroBullet* flying = nullptr;
    for (auto& b : hero().bulletList)
        if (b->activeSelf()) flying = &b->RequireComponent<tarvolin::HeroBullet>();
    ASSERT_NE(flying, nullptr);
    // Step until just before landing, then land: the floating number starts at the image.
    while (engine::Tweens(scene).RunningCount(*flying->bulletTrans) > 0) Frame();
    // The loop above waits for the tweens of this bullet's image alone. Land() would wait for the
    // tweens of the whole scene, and by then the floating number could be hidden again.
    engine::Text* shown = nullptr;
    for (auto* t : controller->effectTextList)
        if (t->node().activeSelf()) shown = t;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "1234567") << "no separators on floating numbers";
    EXPECT_FALSE(flying->node().activeSelf()) << "the bullet rests again";
    EXPECT_EQ(flying->bulletTrans->WorldPosition(), flying->startPos)
        << "the image is back at the muzzle";
}

// A flasher must be switched on for a critical flight and off again at landing, with the image
// back in its default colour, because the same bullet is reused for the next shot. Forty rounds on
// one bullet would show a flasher being added per flight.
TEST_F(HitPipeline, CriticalBulletFlashesInFlightOnlyAndKeepsOneFlasher) {
    hero().power = BigInteger(5);
    hero().critical = 100;
    tarvolin::HeroBullet* first = nullptr;
    for (int shot = 0; shot < 40; ++shot) {
        hero().FireBullet();
        // Land() ends each round with the bullets at rest, and the first resting entry is taken
        // next, so the front of the list is the bullet just fired.
        auto& b = hero().bulletList.front()->RequireComponent<tarvolin::HeroBullet>();
        if (!first) first = &b;
        if (&b == first && b.node().activeSelf()) {
            auto* changer = b.bulletTrans->GetComponent<tarvolin::ImageColorRandomChanger>();
            ASSERT_NE(changer, nullptr);
            EXPECT_TRUE(changer->enabled());
            EXPECT_EQ(b.bulletTrans->localScale(), (engine::Vec3{1.8f, 1.8f, 1.8f}));
        }
        Land();
        EXPECT_FALSE(
            first->bulletTrans->GetComponent<tarvolin::ImageColorRandomChanger>()->enabled());
        EXPECT_EQ(first->bulletImage->color(), first->defaultColor);
    }
    // GetComponent() hands back a single component and could not reveal duplicates, so the image's
    // component list is counted by type name. Comparing with a std::string compares the
    // characters, not pointers.
    size_t changers = 0;
    for (const auto& c : first->bulletTrans->components())
        changers += c->TypeName() == std::string("ImageColorRandomChanger");
    EXPECT_EQ(changers, 1u)
        << "forty critical flights share one flasher instead of piling up removed ones";
}

// The shot is power x interval x factor with the fraction dropped: 7 x 0.5 gives 3.5 and so 3, and
// 9 x 1.2 gives 10.8 and so 10. ShotPower() is asked directly, so no flight or landing takes part
// in this case.
TEST_F(HitPipeline, SupportWeaponShotIsPowerPerSecondTimesInterval) {
    struct Case {
        int power;
        float interval;
        float addPower;
        int shot;
    } cases[] = {
        {50, 2.0f, 1.0f, 100}, {50, 2.0f, 2.0f, 200},   {50, 2.0f, 10.0f, 1000},
        {7, 0.5f, 1.0f, 3},    {50, 2.0f, 20.0f, 2000}, {9, 1.2f, 1.0f, 10},
    };
    tarvolin::Weapon weapon;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.power << " at " << c.interval << " s, x" << c.addPower);
        weapon.power = BigInteger(c.power);
        weapon.interval = c.interval;
        weapon.addPower = c.addPower;
        EXPECT_EQ(weapon.ShotPower(), BigInteger(c.shot));
    }
    weapon.power = BigInteger(50);
    weapon.interval = 2.0f;
    weapon.addPower = 1.0f;
    // Setting fireInterval must leave the shot at 50 x 2 = 100, since the shot is worked out from
    // interval.
    weapon.fireInterval = 2.0f;
    EXPECT_EQ(weapon.ShotPower(), BigInteger(100))
        << "the speed factor shortens the wait, not the shot";
}

TEST_F(HitPipeline, ThirtiethTouchAndProbabilityDropItems) {
    // Adds up the flyers made so far over the pools of all kinds, as the kind of a drop is random.
    // The sum grows only when a drop finds no resting flyer to reuse, so it equals the number of
    // drops only while the earlier flyers are still on their way.
    auto flyers = [&] {
        size_t n = 0;
        for (const auto& pool : controller->itemFlyerPools) n += pool.size();
        return n;
    };
    hero().critical = 0;
    // Starting at 29 makes the next tap the 30th without firing 29 bullets first.
    record().AddTouchCount(29, false);
    controller->OnTouch();  // the 30th tap
    // One second is long enough for the bullet to arrive but shorter than a flyer's trip of about
    // a second and a half. The first flyer is therefore still out when the 31st tap is made.
    Land(1.0);
    EXPECT_EQ(flyers(), 1u) << "the 30th tap's bullet drops an item with a chance of 0";
    controller->OnTouch();  // the 31st
    Land(1.0);
    EXPECT_EQ(flyers(), 1u);

    // Every arrival while the count stands at 30 drops one, automatic shots included.
    controller->itemProbaility = 100;
    const size_t before = flyers();
    // The arrivals are reported without stepping a frame between them, so no flyer can come to
    // rest and be used twice within the burst.
    for (int i = 0; i < 20; ++i) controller->OnHeroBulletArrival(BigInteger(1), {0, 0, 0});
    EXPECT_EQ(flyers() - before, 20u)
        << "probability 100 drops on every arrival (one flyer each, all in flight)";
}

// The fall point's x must lie between the point the number rose to and the marker on that side,
// and its y between the two heights -20 and 25. A rise to -40 thus allows x from -130 to -40, and
// a rise to 35 allows 35 to 130.
TEST_F(HitPipeline, FloatingNumberFallsOnTheSideItRoseTo) {
    tarvolin::PointGroup fall{{{-130, 0, 0}, {130, 0, 0}, {0, -20, 0}, {0, 25, 0}}};
    struct Case {
        float riseX;
        float lo, hi;
    } cases[] = {
        {-40, -130, -40},  // rose to the left: falls between the left marker and the rise point
        {35, 35, 130},     // rose to the right
        {0, 0, 130},       // level with the hit point counts as the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.riseX);
        // The bounds start the wrong way round, so the first draw replaces both.
        float seenLo = 1e9f, seenHi = -1e9f;
        for (int i = 0; i < 500; ++i) {
            const engine::Vec3 m1 =
                tarvolin::PlayController::FallPoint({c.riseX, 90, 0}, 0, fall, random);
            seenLo = std::min(seenLo, m1.x);
            seenHi = std::max(seenHi, m1.x);
            EXPECT_GE(m1.y, -20);
            EXPECT_LE(m1.y, 25);
            EXPECT_EQ(m1.z, 0);
        }
        EXPECT_GE(seenLo, c.lo);
        EXPECT_LE(seenHi, c.hi);
        // The range checks above would also pass if the point never moved. The extremes of the 500
        // draws must therefore come within 10 of both ends, which for a rise to -40 means below
        // -120 and above -50.
        EXPECT_LT(seenLo, c.lo + 10) << "the whole side is used";
        EXPECT_GT(seenHi, c.hi - 10);
    }
}

TEST_F(HitPipeline, FloatingNumbersRiseFromTheHitAndHideAfterTheirSecond) {
    controller->OnBulletExplosionEffect({100, 0, 0}, BigInteger(3));
    engine::Node* text = nullptr;
    for (auto* t : controller->effectTextList)
        if (t->node().activeSelf()) text = &t->node();
    ASSERT_NE(text, nullptr);
    // Read before a frame is stepped, while the number is still where the hit was.
    EXPECT_EQ(text->WorldPosition(), (engine::Vec3{100, 0, 0}));
    Seconds(0.5);
    EXPECT_GT(text->WorldPosition().y, 40) << "half way it has risen";
    // The two waits are 20 and 22 frames of 1/40 s, 1.05 s together, which is just past the second
    // for which a number is shown.
    Seconds(0.55);
    EXPECT_FALSE(text->activeSelf()) << "hidden after one second, back in the pool";
    EXPECT_EQ(controller->effectTextList.size(), 30u);
}

}  // namespace
