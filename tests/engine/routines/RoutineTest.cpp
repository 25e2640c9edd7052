/*
 * Checks on which frames coroutines resume and what ends them, by stepping a real scene. A routine
 * is started through a probe component on the owner node, suspends on a wait, and goes on as Run
 * steps and ends frames; Mark notes the frame number in resumedAt, which the tests compare. Hiding
 * or destroying the owner ends its routines. An exception from a routine or from its wait
 * condition goes to runtime.onError, and the frame carries on.
 */
#include <gtest/gtest.h>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SmallBlockPool.h"
#include "support/Probe.h"

using engine::Node;
using engine::Routine;
using engine::Scene;

namespace {

struct RoutineFixture : ::testing::Test {
    // The order of these members matters: the scene is built on the runtime, the owner is added to
    // the scene, and the probe is added to the owner.
    engine::Runtime runtime;
    Scene scene{runtime};
    // The scene owns the node and the node its probe, so both references dangle once a test
    // destroys the owner.
    Node& owner = scene.Add(std::make_unique<Node>("Owner"));
    enginetest::Probe& probe = owner.AddComponent<enginetest::Probe>();
    std::vector<long> resumedAt;  // frame numbers

    // Runs frames of 0.025 s until `frames` have passed.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(0.025f);
            scene.EndFrame();
        }
    }
    void Mark() { resumedAt.push_back(runtime.time.frameCount); }
};

TEST_F(RoutineFixture, WaitsResumeOnTheExpectedFrames) {
    struct Case {
        const char* name;
        // The routines take the fixture as a parameter instead of capturing it. A coroutine keeps
        // its parameters in its own frame, but a lambda's captures stay in the lambda object,
        // which may be gone when the routine resumes.
        std::function<Routine(RoutineFixture&)> routine;
        std::vector<long> expected;
    };
    // A routine runs up to its first wait before any frame has passed, hence the 0 in the first
    // case. The first frame has number 1, and 1.5 s in steps of 0.025 s takes 60 frames.
    const Case cases[] = {
        {"one frame", [](RoutineFixture& f) -> Routine {
             f.Mark();
             co_await engine::Frames(1);
             f.Mark();
         }, {0, 1}},
        {"end of frame, then a frame", [](RoutineFixture& f) -> Routine {
             co_await engine::EndOfFrame();
             f.Mark();
             co_await engine::Frames(1);
             f.Mark();
         }, {1, 2}},
        {"1.5 seconds at 40 fps", [](RoutineFixture& f) -> Routine {
             co_await engine::Seconds(1.5);
             f.Mark();
         }, {60}},
        {"until a flag", [](RoutineFixture& f) -> Routine {
             co_await engine::WaitUntil([&f] { return f.runtime.time.frameCount >= 3; });
             f.Mark();
         }, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resumedAt.clear();
        // Puts the frame count back to 0, so that the expected numbers hold for each case.
        runtime.time = {};
        probe.StartCoroutine(c.routine(*this));
        // Ten frames more than the longest case needs, so a routine that resumed too often would
        // show up as well.
        Run(70);
        EXPECT_EQ(resumedAt, c.expected);
    }
}

TEST_F(RoutineFixture, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    auto endless = [](RoutineFixture& f) -> Routine {
        for (;;) {
            co_await engine::Frames(1);
            f.Mark();
        }
    };
    probe.StartCoroutine(endless(*this));
    Run(2);
    EXPECT_EQ(resumedAt.size(), 2u);
    // Hidden and shown again with no frame in between, so the runner cannot rely on finding the
    // owner hidden at the next step.
    owner.SetActive(false);
    owner.SetActive(true);
    Run(2);
    EXPECT_EQ(resumedAt.size(), 2u) << "a hidden owner's routine does not come back";

    // Hiding ended the old routine but not the probe's ability to start a new one, which adds the
    // third mark.
    probe.StartCoroutine(endless(*this));
    Run(1);
    scene.DestroyImmediate(owner);
    Run(2);
    EXPECT_EQ(resumedAt.size(), 3u);
    EXPECT_EQ(scene.System<engine::RoutineRunner>().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, ARoutineThatDestroysItsOwnNodeFinishesSafely) {
    auto selfDestroying = [](RoutineFixture& f) -> Routine {
        co_await engine::Frames(1);
        // The owner goes away while its routine is still running, so the coroutine frame has to
        // last until the next wait; the Mark below still uses it.
        f.scene.DestroyImmediate(f.owner);
        f.Mark();
        co_await engine::Frames(1);
        f.Mark();  // never reached: the owner is gone
    };
    probe.StartCoroutine(selfDestroying(*this));
    Run(3);
    EXPECT_EQ(resumedAt.size(), 1u);
}

TEST_F(RoutineFixture, MovingTheOwnerUnderAHiddenParentEndsItsRoutines) {
    Node& hidden = scene.Add(std::make_unique<Node>("Hidden"));
    hidden.SetActive(false);
    Node& shown = scene.Add(std::make_unique<Node>("Shown"));
    auto everyFrame = [](RoutineFixture& f) -> Routine {
        for (;;) {
            co_await engine::Frames(1);
            f.Mark();
        }
    };
    auto everyEndOfFrame = [](RoutineFixture& f) -> Routine {
        for (;;) {
            co_await engine::EndOfFrame();
            f.Mark();
        }
    };
    probe.StartCoroutine(everyFrame(*this));
    probe.StartCoroutine(everyEndOfFrame(*this));
    Run(1);
    // One mark from each routine: the two kinds of wait are both covered.
    ASSERT_EQ(resumedAt.size(), 2u);
    owner.SetParent(&hidden);
    owner.SetParent(&shown);  // shown again before any routine looked
    Run(2);
    EXPECT_EQ(resumedAt.size(), 2u) << "a routine ends when its owner is hidden, however briefly";
}

TEST_F(RoutineFixture, AWaitConditionThatThrowsOrStopsRoutinesIsContained) {
    std::vector<std::string> errors;
    runtime.onError = [&](const std::string& e) { errors.push_back(e); };
    // The condition is false when the routine starts and does `act` when the runner asks.
    auto waitingOn = [](std::function<void()> act) -> Routine {
        // Lives in the coroutine frame, so the condition may refer to it while the routine is
        // suspended.
        bool first = true;
        co_await engine::WaitUntil([&first, act] {
            // std::exchange returns the old value: true on the first check, which skips act, and
            // false on the next one, which runs it.
            if (!std::exchange(first, false)) act();
            return false;
        });
    };
    auto everyFrame = [](RoutineFixture& f) -> Routine {
        for (;;) {
            co_await engine::Frames(1);
            f.Mark();
        }
    };
    probe.StartCoroutine(waitingOn([] { throw std::runtime_error("bad flag"); }));
    probe.StartCoroutine(everyFrame(*this));
    Run(3);
    ASSERT_EQ(errors.size(), 1u) << "the failing condition ends its own routine only";
    EXPECT_NE(errors[0].find("bad flag"), std::string::npos) << errors[0];
    EXPECT_EQ(resumedAt.size(), 3u) << "the other routine kept running";

    // Ends the endless routine from the first half, so the marks stay at 3 unless a new routine
    // adds one.
    probe.StopAllCoroutines();
    // The condition stops the routines while the runner is checking it, which also ends the
    // routine it belongs to. The one started next is stopped before its first mark.
    probe.StartCoroutine(waitingOn([this] { probe.StopAllCoroutines(); }));
    probe.StartCoroutine(everyFrame(*this));
    Run(2);
    EXPECT_EQ(scene.System<engine::RoutineRunner>().ActiveCount(), 0u);
    EXPECT_EQ(resumedAt.size(), 3u);
}

TEST_F(RoutineFixture, AnEmptyOrFinishedRoutineStartsNothing) {
    Routine finished = [](RoutineFixture& f) -> Routine {
        f.Mark();
        co_return;
    }(*this);
    // The move leaves finished empty and makes taken the sole owner of the coroutine.
    Routine taken = std::move(finished);
    probe.StartCoroutine(Routine{});
    probe.StartCoroutine(std::move(finished));  // moved from: empty
    probe.StartCoroutine(std::move(taken));     // ran to its end at once
    // The body ran once in total; the two empty routines added nothing.
    EXPECT_EQ(resumedAt.size(), 1u);
    EXPECT_EQ(scene.System<engine::RoutineRunner>().ActiveCount(), 0u);
}

TEST_F(RoutineFixture, FinishedRoutinesGiveTheirFramesBackForReuse) {
    if (!engine::SmallBlockPool::Enabled()) GTEST_SKIP() << "no pooling in sanitized builds";
    auto flight = [](RoutineFixture& f) -> Routine {
        co_await engine::Frames(2);
        f.Mark();
    };
    probe.StartCoroutine(flight(*this));
    // The routine ends on frame 2 and gives its memory back to the pool within these three frames.
    Run(3);
    // Later counts are compared with this one, so it does not matter how many spare blocks there
    // were before.
    const size_t spareAfterOne = engine::SmallBlockPool::SpareCount();
    ASSERT_GE(spareAfterOne, 1u);
    // The next routine of the same shape takes the spare frame instead of a new one.
    probe.StartCoroutine(flight(*this));
    EXPECT_EQ(engine::SmallBlockPool::SpareCount(), spareAfterOne - 1);
    Run(3);
    EXPECT_EQ(engine::SmallBlockPool::SpareCount(), spareAfterOne);
    EXPECT_EQ(resumedAt.size(), 2u);
}

TEST_F(RoutineFixture, AFailingRoutineIsReportedAndDoesNotStopTheFrame) {
    std::vector<std::string> errors;
    runtime.onError = [&](const std::string& e) { errors.push_back(e); };
    auto failing = [](RoutineFixture&) -> Routine {
        // The wait puts the throw inside a frame, where the runner resumes the routine, and not
        // inside StartCoroutine.
        co_await engine::Frames(1);
        throw std::runtime_error("boom");
    };
    probe.StartCoroutine(failing(*this));
    // The second frame shows that stepping goes on and that the error is reported just once.
    Run(2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

}  // namespace
