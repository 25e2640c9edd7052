/*
 * Checks how the play field reuses its bullets, floating numbers and item flyers. Each pool hands
 * out a resting object if it has one and otherwise adds a new one that stays for good. The cases
 * call for many objects without stepping a frame, so that none can come to rest in between, then
 * let time pass and call again to see them reused. The item cases also check when a flyer pays and
 * how often each kind of item is drawn.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"

namespace {

using tarvolin::BigInteger;

class Pools : public PlayTest {
protected:
    // Chance drops would add flyers that a case did not ask for, and critical hits would change
    // the steel, so both are ruled out.
    void SetUp() override {
        Play();
        controller->itemProbaility = 0;
        hero().critical = 0;
    }
};

TEST_F(Pools, HeroBulletsAreTakenInListOrderAndThePoolGrowsForGood) {
    ASSERT_EQ(hero().bulletList.size(), 15u);
    for (auto& b : hero().bulletList) EXPECT_FALSE(b->activeSelf());
    for (int i = 0; i < 3; ++i) hero().FireBullet();
    // Nothing has landed yet, so exactly the first three entries must be in use.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(hero().bulletList[i]->activeSelf(), i < 3) << i;

    for (int i = 3; i < 16; ++i) hero().FireBullet();  // 16 shots within one flight time
    EXPECT_EQ(hero().bulletList.size(), 16u);
    EXPECT_EQ(ShownBullets(), 16u);
    Land();
    EXPECT_EQ(ShownBullets(), 0u);
    EXPECT_EQ(hero().bulletList.size(), 16u) << "pools never shrink";

    // The first resting bullet of the list goes next, even when later ones rest too.
    hero().FireBullet();
    EXPECT_TRUE(hero().bulletList[0]->activeSelf());
    hero().FireBullet();
    EXPECT_TRUE(hero().bulletList[1]->activeSelf());
    Land();
    // The 16 shots of the burst and the two after it make 18, each paying the power of the first
    // bullet row.
    EXPECT_EQ(record().steel, BigInteger(18) * tarvolin::GameData::heroBulletList[0].power);
}

TEST_F(Pools, ThirtyFloatingNumbersAreMadeAtPlayAndABurstAddsOneForEachExtraHit) {
    EXPECT_EQ(controller->effectTextList.size(), 30u);
    for (auto* t : controller->effectTextList) EXPECT_FALSE(t->node().activeSelf());
    // The first 30 arrivals use up the numbers made at the start, and the 31st adds one. The
    // values run from 0 to 30, so the added entry at the back shows 30.
    for (int i = 0; i < 31; ++i) controller->OnHeroBulletArrival(BigInteger(i), {0, 0, 0});
    EXPECT_EQ(controller->effectTextList.size(), 31u);
    EXPECT_EQ(controller->effectTextList.back()->text(), "30");
    Seconds(1.1);
    for (auto* t : controller->effectTextList) EXPECT_FALSE(t->node().activeSelf());
    // The front entry showed 0 in the first burst, so finding 1 there afterwards proves that it
    // was written again.
    for (int i = 0; i < 31; ++i) controller->OnHeroBulletArrival(BigInteger(1), {0, 0, 0});
    EXPECT_EQ(controller->effectTextList.size(), 31u) << "all 31 are reused";
    EXPECT_EQ(controller->effectTextList.front()->text(), "1")
        << "the first hidden one is taken first";
}

TEST_F(Pools, ItemFlyersTakeTheLastRestingOneAndEachPaysOnArrival) {
    for (int i = 0; i < 40; ++i) controller->SteelSheetItemEffect();  // all in the same frame
    size_t made = 0;
    for (const auto& pool : controller->itemFlyerPools) made += pool.size();
    EXPECT_EQ(made, 40u) << "every drop in flight has its own flyer";
    // A flyer's trip takes about 1.5 s, so after 1.6 s all forty have arrived and rest.
    Seconds(1.6);
    // Kinds are drawn at random, so only the sum over the three items is fixed.
    BigInteger held = record().items[0] + record().items[1] + record().items[2];
    EXPECT_EQ(held, BigInteger(40)) << "each flyer pays its one item when it reaches its button";

    for (int round = 0; round < 20; ++round) {
        controller->SteelSheetItemEffect();
        int flying = -1;
        for (int k = 0; k < 3; ++k)
            for (auto* f : controller->itemFlyerPools[k])
                if (f->activeSelf()) flying = k;
        ASSERT_NE(flying, -1);
        const auto& pool = controller->itemFlyerPools[flying];
        // Hero bullets are taken from the front of their list, but flyers from the back. With all
        // of them at rest, the one chosen must be the last of its pool.
        EXPECT_TRUE(pool.back()->activeSelf()) << "the last resting flyer of the pool flies";
        Seconds(1.6);
    }
    size_t after = 0;
    for (const auto& pool : controller->itemFlyerPools) after += pool.size();
    EXPECT_EQ(after, 40u) << "one at a time, the pools do not grow";
    held = record().items[0] + record().items[1] + record().items[2];
    EXPECT_EQ(held, BigInteger(60));
}

TEST_F(Pools, AFlyerStartsAtItsTemplateAndEndsOnItsButton) {
    controller->SteelSheetItemEffect();
    engine::Node* flyer = nullptr;
    int kind = -1;
    // The kind is random, so the pools are searched for the one active flyer, and its kind selects
    // the template, button and item to compare with.
    for (int k = 0; k < 3; ++k)
        for (auto* f : controller->itemFlyerPools[k])
            if (f->activeSelf()) flyer = f, kind = k;
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->WorldPosition(), controller->itemTemplates[kind]->WorldPosition());
    const BigInteger before = record().items[kind];
    // The checks stand at 1.45 s and 1.55 s, on either side of the arrival.
    Seconds(1.45);
    EXPECT_EQ(record().items[kind], before) << "the item counts only on arrival";
    Seconds(0.1);
    EXPECT_EQ(flyer->WorldPosition(), controller->itemButtonPos[kind]);
    EXPECT_EQ(record().items[kind], before + BigInteger(1));
    EXPECT_FALSE(flyer->activeSelf());
}

// Both limits belong to the upper kind: 62.9 is still kind 0 while 63 is kind 1, and 93 is already
// kind 2.
TEST(DropKind, SplitsTheDrawAtSixtyThreeAndNinetyThree) {
    struct Case {
        float r;
        int kind;
    } cases[] = {{0, 0}, {62.9f, 0}, {63, 1}, {92.9f, 1}, {93, 2}, {100, 2}};
    for (const auto& c : cases) EXPECT_EQ(tarvolin::PlayController::DropKind(c.r), c.kind) << c.r;
}

TEST_F(Pools, DropsSplitSixtyThreeThirtySevenOverManyDraws) {
    // No frame is stepped, so no flyer is reused and each pool's size equals the number of times
    // its kind was drawn, about 1890 of 3000 for kind 0.
    for (int i = 0; i < 3000; ++i) controller->SteelSheetItemEffect();
    const double n = 3000;
    EXPECT_NEAR(controller->itemFlyerPools[0].size() / n, 0.63, 0.03);
    EXPECT_NEAR(controller->itemFlyerPools[1].size() / n, 0.30, 0.03);
    EXPECT_NEAR(controller->itemFlyerPools[2].size() / n, 0.07, 0.015);

    // The pool sizes above test the whole drop. Here only the draw and DropKind() are run, which
    // makes far more rounds affordable and allows much tighter limits.
    int counts[3] = {};
    const int draws = 200000;
    for (int i = 0; i < draws; ++i)
        ++counts[tarvolin::PlayController::DropKind(random.Range(0.f, 100.f))];
    EXPECT_NEAR(counts[0] / double(draws), 0.63, 0.005);
    EXPECT_NEAR(counts[1] / double(draws), 0.30, 0.005);
    EXPECT_NEAR(counts[2] / double(draws), 0.07, 0.003);
}

}  // namespace
