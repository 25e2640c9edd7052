/*
 * Runs the play field in fixed time steps and checks the two things that depend on accumulated
 * time: automatic shots and the periodic save. A shot is seen as a change in the record's
 * lastWeaponTouchCount, and a save as a rise in the number of preference writes. The tests that
 * compare several cases zero the timer concerned before each one, because time left over from one
 * case would shift the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "game/state/RecordStore.h"

namespace {

using tarvolin::BigInteger;

class AutoFire : public PlayTest {
protected:
    static constexpr float kStep = 1.0f / 64;  // exact in binary, so the timer sums exactly

    // Times, in seconds from now, at which automatic shots left during `seconds`.
    std::vector<double> ShotTimes(double seconds) {
        // The count is compared before and after each frame, so two shots within one frame would
        // show as one. The periods tested must therefore stay longer than kStep.
        std::vector<double> times;
        int32_t gauge = record().lastWeaponTouchCount;
        double t = 0;
        for (; t < seconds; t += kStep) {
            Frame(kStep);
            if (record().lastWeaponTouchCount != gauge) times.push_back(t + kStep);
            gauge = record().lastWeaponTouchCount;
        }
        return times;
    }
};

TEST_F(AutoFire, ShotsComeEveryIntervalDividedByTheItemSpeedFactor) {
    struct Case {
        float interval;
        std::vector<int> items;
        double period;
    } cases[] = {
        {2.0f, {}, 2.0},     {2.0f, {1}, 1.0},  // item 1 doubles the speed
        {3.0f, {2}, 2.0},                       // item 2: x1.5
        {3.0f, {1, 2}, 1.0},                    // both: x3
        {0.5f, {}, 0.5},
    };
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " s with " << c.items.size() << " items");
        // Items go in before the timer is zeroed, so the whole first period already runs at the
        // new speed. With both items a 3 s interval is divided by 2 x 1.5 = 3 and a shot leaves
        // every second.
        for (int item : c.items) controller->UseItem(item);
        controller->autoFireInterval = c.interval;
        controller->autoFireCurrentTime = 0;
        const BigInteger touches = record().touchCount;
        // The extra 0.01 s is less than a step, so it adds exactly one frame. For a 1 s period the
        // last frame starts at 6.0 and the sixth shot still falls inside the window.
        const auto times = ShotTimes(c.period * 6 + 0.01);
        ASSERT_EQ(times.size(), 6u);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.period * static_cast<double>(i + 1), kStep + 1e-9);
        EXPECT_EQ(record().touchCount, touches) << "automatic shots are not touches";
        for (int item : c.items) controller->EndItem(item);
        EXPECT_FLOAT_EQ(controller->fireInterval, 1.0f);
        controller->autoFireInterval = 0;
    }
}

TEST_F(AutoFire, AZeroIntervalNeverFiresWhateverTheSpeedFactor) {
    Play();
    ASSERT_EQ(controller->autoFireInterval, 0) << "the first costume has no automatic fire";
    controller->UseItem(1);
    controller->UseItem(2);
    EXPECT_TRUE(ShotTimes(10).empty());
    EXPECT_EQ(controller->autoFireCurrentTime, 0) << "the timer does not even run";
}

TEST_F(AutoFire, TheCostumeLevelSetsTheInterval) {
    Build();
    // The level has to be in the record before Play, which sets the interval from it.
    record().heroCostumeLevel = 3;
    Play();
    EXPECT_FLOAT_EQ(controller->autoFireInterval, tarvolin::GameData::heroCostumeList[3].interval);
    const auto times = ShotTimes(controller->autoFireInterval * 2 + 0.01);
    EXPECT_EQ(times.size(), 2u);
}

class AutoSave : public PlayTest {};

TEST_F(AutoSave, SavesOnTheFirstFrameThatPassesFiveSecondsAndDropsTheExcess) {
    struct Case {
        // The limit is strict. At 1.25 s a frame, frame 4 reaches 5.0 and waits, frame 5 reaches
        // 6.25 and saves, and the count starts again from zero, giving 5, 10 and 15.
        float dt;
        std::vector<int> savingFrames;  // 1-based frame numbers that save, within 16 frames
    } cases[] = {
        {1.0f, {6, 12}},  // 5.0 exactly does not save; 6.0 does, then counting restarts at 0
        {2.0f, {3, 6, 9, 12, 15}},  // 6.0 saves and the extra second is dropped
        {1.25f, {5, 10, 15}},       // 5.0 at frame 4 is not enough
        {0.5f, {11}},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        controller->currentTime = 0;
        std::vector<int> saving;
        for (int frame = 1; frame <= 16; ++frame) {
            const size_t writes = prefs.writeCount();
            Frame(c.dt);
            if (prefs.writeCount() != writes) saving.push_back(frame);
        }
        EXPECT_EQ(saving, c.savingFrames);
    }
}

TEST_F(AutoSave, TheSavedRecordHoldsWhatWasEarnedSinceTheLastSave) {
    Play();
    record().AddSteel(BigInteger(777), false);
    record().AddLastWeaponTouchCount(12, false);
    Seconds(5.1, 0.25f);
    engine::MemoryPreferences copy;
    // Only the stored string goes into fresh preferences, so the values checked below come from
    // the save and not from the live record.
    copy.SetString("UserData", prefs.GetString("UserData"));
    tarvolin::RecordStore store(copy, nullptr);
    const auto saved = UserData::LoadData(store);
    EXPECT_EQ(saved.steel, BigInteger(777));
    EXPECT_EQ(saved.lastWeaponTouchCount, 12);
}

}  // namespace
