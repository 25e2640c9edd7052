// The scene's clock started far into a run, as in a game left running for weeks: waits, repeating
// waits and tweens keep their lengths to the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "support/Probe.h"

namespace {

using engine::Node;
using engine::Routine;

// What happened on which frame, counted from the frame the clock was started on.
struct Beats {
    std::vector<long> waits;    // a wait of 0.1 s, then 1.5 s, then one frame
    std::vector<long> minutes;  // a wait of 60 s, over and over
    long moveEnded = -1;        // a 1 s move
    long scaleEnded = -1;       // a 0.15 s scale
    float halfway = 0;          // the move's x after 20 frames
    float landed = 0;           // and once it ended
    size_t routinesLeft = 0;
    size_t tweensLeft = 0;
};

Beats Play(double startSeconds) {
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    scene.StartClockAt(startSeconds);
    EXPECT_EQ(runtime.time.time, startSeconds);
    EXPECT_EQ(runtime.time.frameCount, std::lround(startSeconds * 40));
    const long first = runtime.time.frameCount;
    const auto frame = [&] { return runtime.time.frameCount - first; };

    Node& owner = scene.Add(std::make_unique<Node>("Owner"));
    auto& probe = owner.AddComponent<enginetest::Probe>();
    Beats beats;
    probe.StartCoroutine([](Beats& b, std::function<long()> at) -> Routine {
        co_await engine::Seconds(0.1);
        b.waits.push_back(at());
        co_await engine::Seconds(1.5);
        b.waits.push_back(at());
        co_await engine::Frames(1);
        b.waits.push_back(at());
    }(beats, frame));
    probe.StartCoroutine([](Beats& b, std::function<long()> at) -> Routine {
        for (int i = 0; i < 10; ++i) {
            co_await engine::Seconds(60);
            b.minutes.push_back(at());
        }
    }(beats, frame));

    Node& mover = scene.Add(std::make_unique<Node>("Mover"));
    engine::Tweens(scene).Move(mover, {100, 0, 0}, 1.0f).OnComplete([&] {
        beats.moveEnded = frame();
    });
    engine::Tweens(scene).Scale(mover, {2, 2, 1}, 0.15f).OnComplete([&] {
        beats.scaleEnded = frame();
    });
    for (int i = 0; i < 10 * 60 * 40 + 10; ++i) {
        scene.Step(1.0f / 40);
        scene.EndFrame();
        if (frame() == 20) beats.halfway = mover.WorldPosition().x;
    }
    beats.landed = mover.WorldPosition().x;
    beats.routinesLeft = scene.System<engine::RoutineRunner>().ActiveCount();
    beats.tweensLeft = engine::Tweens(scene).RunningCount();
    return beats;
}

TEST(SceneClock, WaitsAndTweensKeepTheirLengthsFarIntoARun) {
    const Beats fresh = Play(0);
    EXPECT_EQ(fresh.waits, (std::vector<long>{4, 64, 65}));
    std::vector<long> minutes;
    for (long m = 1; m <= 10; ++m) minutes.push_back(m * 60 * 40);
    EXPECT_EQ(fresh.minutes, minutes);
    EXPECT_EQ(fresh.moveEnded, 40);
    EXPECT_NEAR(fresh.halfway, 50, 0.01f);
    EXPECT_EQ(fresh.landed, 100);
    EXPECT_EQ(fresh.routinesLeft, 0u);
    EXPECT_EQ(fresh.tweensLeft, 0u);
    ASSERT_GE(fresh.scaleEnded, 6);

    // An hour in; 2^19 s, where a float total of 1/40 s steps stops moving; 1,000 hours in.
    for (const double start : {3600.0, 524288.0, 1000 * 3600.0}) {
        SCOPED_TRACE(start);
        const Beats far = Play(start);
        EXPECT_EQ(far.waits, fresh.waits);
        EXPECT_EQ(far.minutes, fresh.minutes);
        EXPECT_EQ(far.moveEnded, fresh.moveEnded);
        EXPECT_EQ(far.scaleEnded, fresh.scaleEnded);
        EXPECT_EQ(far.halfway, fresh.halfway);
        EXPECT_EQ(far.landed, fresh.landed);
        EXPECT_EQ(far.routinesLeft, 0u);
        EXPECT_EQ(far.tweensLeft, 0u);
    }
}

}  // namespace
