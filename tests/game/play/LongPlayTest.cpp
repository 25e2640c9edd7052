// A game left running for weeks, on the real scene and tables, headless. Its clocks must keep
// working 1,000 hours in: the far start is reached by starting the scene's clock there, as if
// the game had run that long, and then playing busy minutes. A run of four real game hours
// checks that the lists and pools the game keeps stay flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/components/Text.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/SmallBlockPool.h"
#include "game/core/BigInteger.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"
#include "support/TopLevels.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::GameData;
using tarvolin::PlayController;
using tarvolintest::GameHarness;
using UserData = tarvolin::DataManager::UserData;

constexpr double kHour = 3600;
constexpr int kFps = 40;
constexpr int kTapEvery = 4;  // frames: ten taps a second, as fast as the panel takes them

size_t Nodes(const engine::Node& node) {
    size_t n = 1;
    for (const auto& child : node.children()) n += Nodes(*child);
    return n;
}

// What the game keeps between frames that a leak would make grow.
struct Kept {
    size_t nodes = 0;         // the scene tree, every pool included
    size_t updates = 0;       // the scene's update list
    size_t tweens = 0;        // running tweens
    size_t routines = 0;      // waiting routines
    size_t numbersInAir = 0;  // floating-number flights kept for spacing
    size_t numberTexts = 0;   // the floating-number pool
    size_t spareBlocks = 0;   // coroutine frames and number values kept for reuse
};

// What a stretch of play did.
struct Stretch {
    size_t mostNumbersInAir = 0;
    std::vector<long> writingFrames;  // frames, counted from the stretch's start, that saved
    uint64_t minutesCounted = 0;      // play time the record gained
    BigInteger touches;               // taps the field took
    BigInteger itemUses;              // items spent by the automatic use
    BigInteger steelEarned;
    std::vector<std::string> numbersShown;  // the floating numbers' texts at the end
};

class LongPlay : public ::testing::Test {
protected:
    // A returning player at the top levels (every support weapon, automatic fire, the highest
    // drop chance) with items to spare, on the game screen, the scene's clock `hoursIn` in.
    void Start(double hoursIn) {
        game_ = std::make_unique<GameHarness>();  // a new store, the same seed
        game().StartClockAt(hoursIn * kHour);
        game().Boot();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        UserData& r = record();
        tarvolintest::RaiseToTopLevels(r);
        for (auto& count : r.items) count = BigInteger(500);
        r.SaveData();
        game().Quit();
        game().Boot();
        for (int i = 0; i < 10 * kFps && !controller().isPlaying(); ++i) game().Frames(1);
        ASSERT_TRUE(controller().isPlaying()) << "the logo leads a returning player to the field";
    }

    GameHarness& game() { return *game_; }
    UserData& record() { return tarvolin::DataManager::instance().userData(); }
    PlayController& controller() { return PlayController::instance(); }
    tarvolin::GameView& gameView() { return *tarvolin::ViewManager::instance().gameView; }
    double now() { return game().scene().runtime().time.time; }

    Kept Keeping() {
        engine::Scene& scene = game().scene();
        return {Nodes(scene.root()),
                scene.updateListSize(),
                engine::Tweens(scene).RunningCount(),
                scene.System<engine::RoutineRunner>().ActiveCount(),
                controller().numbersInAir(),
                controller().effectTextList.size(),
                engine::SmallBlockPool::SpareCount()};
    }

    // `seconds` of tapping the field (when `tapping`), frame by frame.
    Stretch Play(double seconds, bool tapping = true) {
        Stretch s;
        const uint64_t minutes = record().playTime;
        const BigInteger touches = record().touchCount;
        const BigInteger uses = record().itemUseCount;
        const BigInteger steel = record().steel;
        const long frames = static_cast<long>(seconds * kFps + 0.5);
        for (long f = 1; f <= frames; ++f) {
            if (tapping && f % kTapEvery == 0) game().Tap({360, 700});
            const size_t writes = game().preferences().writeCount();
            game().Frames(1);
            if (game().preferences().writeCount() != writes) s.writingFrames.push_back(f);
            s.mostNumbersInAir = std::max(s.mostNumbersInAir, controller().numbersInAir());
        }
        s.minutesCounted = record().playTime - minutes;
        s.touches = record().touchCount - touches;
        s.itemUses = record().itemUseCount - uses;
        s.steelEarned = record().steel - steel;  // nothing is bought
        for (const engine::Text* text : controller().effectTextList)
            if (text->node().activeSelf()) s.numbersShown.push_back(text->text());
        return s;
    }

    std::unique_ptr<GameHarness> game_;
};

// The record is saved every five seconds (and on each play-time minute): no gap between saves,
// from the stretch's start to its end, is longer.
void ExpectSavesEveryFiveSeconds(const Stretch& s, long frames) {
    ASSERT_GE(s.writingFrames.size(), static_cast<size_t>(frames / (5 * kFps)));
    long last = 0;
    for (long frame : s.writingFrames) {
        EXPECT_LE(frame - last, 5 * kFps + 2) << "a save is missing before frame " << frame;
        last = frame;
    }
    EXPECT_LE(frames - last, 5 * kFps + 2) << "no save at the end";
}

// The same three busy minutes, from the same seed, at the start of a run and 1,000 hours into
// one: every clock of the game reads far times, so the minutes must go exactly alike.
TEST_F(LongPlay, BusyMinutesAThousandHoursInGoExactlyAsAtTheStart) {
    struct Run {
        double hoursIn;
        Stretch busy;
        bool itemInEffect = false;
        float fireInterval = 0;
        Kept after;
    };
    std::vector<Run> runs;
    for (const double hoursIn : {0.0, 1000.0}) {
        SCOPED_TRACE(hoursIn);
        Start(hoursIn);
        if (HasFatalFailure()) return;
        ASSERT_NEAR(now(), hoursIn * kHour, 60) << "the clock started where it was set";
        gameView().OnAutoUseItem();
        ASSERT_TRUE(gameView().autoUseItem);
        Run run{hoursIn, Play(3 * 60), false, 0, {}};
        // Items switched off: the last one in effect ends within its ten seconds.
        gameView().OnAutoUseItem();
        Play(11, false);
        for (bool using_ : gameView().usingItem) run.itemInEffect |= using_;
        run.itemInEffect |= controller().itemUse0 || controller().itemUse1 || controller().itemUse2;
        run.fireInterval = controller().fireInterval;
        run.after = Keeping();
        runs.push_back(run);
    }
    for (const Run& run : runs) {
        SCOPED_TRACE(run.hoursIn);
        const Stretch& s = run.busy;
        // Floating numbers are let go once they land: only the flights of the numbers in the
        // air (no more than their pool of texts) and of those landed a tenth of a second ago
        // are kept, never every number of the three minutes.
        EXPECT_GT(s.mostNumbersInAir, 0u);
        EXPECT_LE(s.mostNumbersInAir, 2 * run.after.numberTexts);
        EXPECT_LE(run.after.numbersInAir, s.mostNumbersInAir);
        ExpectSavesEveryFiveSeconds(s, 3 * 60 * kFps);
        // Three minutes of game time are three minutes of play time, whatever the clock reads.
        EXPECT_EQ(s.minutesCounted, 3u);
        // Every kind used, ended after its ten seconds and used again: a cool-down of about 11 s
        // (ten seconds and the wait for the next automatic use).
        EXPECT_GE(s.itemUses, BigInteger(3 * 15));
        EXPECT_LE(s.itemUses, BigInteger(3 * 19));
        EXPECT_FALSE(run.itemInEffect) << "an item's cool-down still ends";
        EXPECT_EQ(run.fireInterval, 1.0f) << "and its speed-up with it";
        // Busy tapping: nearly every tap reached the field and fired.
        EXPECT_GE(s.touches, BigInteger(3 * 60 * kFps / kTapEvery * 95 / 100));
        EXPECT_LE(s.touches, BigInteger(3 * 60 * kFps / kTapEvery));
        EXPECT_GT(s.steelEarned, BigInteger(0));
    }
    ASSERT_EQ(runs.size(), 2u);
    const Stretch& start = runs[0].busy;
    const Stretch& far = runs[1].busy;
    EXPECT_EQ(far.mostNumbersInAir, start.mostNumbersInAir);
    EXPECT_EQ(far.writingFrames, start.writingFrames);
    EXPECT_EQ(far.minutesCounted, start.minutesCounted);
    EXPECT_EQ(far.touches, start.touches);
    EXPECT_EQ(far.itemUses, start.itemUses);
    EXPECT_EQ(far.steelEarned, start.steelEarned);
    EXPECT_EQ(far.numbersShown, start.numbersShown);
    EXPECT_EQ(runs[1].after.nodes, runs[0].after.nodes) << "no pool grew further";
    EXPECT_EQ(runs[1].after.numberTexts, runs[0].after.numberTexts);
    EXPECT_EQ(runs[1].after.tweens, runs[0].after.tweens);
    EXPECT_EQ(runs[1].after.routines, runs[0].after.routines);
    EXPECT_EQ(runs[1].after.updates, runs[0].after.updates);
}

// Four hours of the same busy play, as an idle game is left running (some seven seconds in a
// RelWithDebInfo build): after the first minutes have grown the pools to what the play needs,
// nothing the game keeps grows any more.
TEST_F(LongPlay, FourGameHoursOfBusyPlayKeepTheListsAndPoolsFlat) {
    Start(0);
    if (HasFatalFailure()) return;
    gameView().OnAutoUseItem();
    Play(10 * 60);
    const Kept warm = Keeping();
    for (int block = 1; block < 24; ++block) {  // ten-minute blocks, to four hours
        SCOPED_TRACE(block);
        const Stretch s = Play(10 * 60);
        const Kept k = Keeping();
        EXPECT_EQ(s.minutesCounted, 10u);
        ExpectSavesEveryFiveSeconds(s, 10 * 60 * kFps);
        EXPECT_LE(s.mostNumbersInAir, 2 * k.numberTexts);
        // Pools grow only when more is in the air than ever before, and a few effects come and
        // go with the hits: the counts wander a little around what the first minutes reached,
        // where a leak of one part a hit would add tens of thousands.
        EXPECT_LE(k.nodes, warm.nodes + warm.nodes / 50);
        EXPECT_LE(k.numberTexts, warm.numberTexts + 4);
        EXPECT_LE(k.updates, warm.updates + 16);
        EXPECT_LE(k.spareBlocks, warm.spareBlocks + 64);
        EXPECT_LE(k.tweens, 2 * warm.tweens + 16);
        EXPECT_LE(k.routines, 2 * warm.routines + 16);
    }
    EXPECT_GE(record().playTime, 4u * 60);
}

}  // namespace
