/*
 * Drives tweens through a real scene in fixed steps and checks where nodes stand, how many tweens
 * are running and which completions were called. A test starts tweens on the scene's runner,
 * attaches completions through the returned ref, then calls Frame to let time pass. The path tests
 * need no scene and ask CatmullRomPath for points directly. Much of the rest is about endings:
 * finishing, being replaced, killed, hidden or destroyed, also from inside a completion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "SceneFixture.h"
#include "engine/animation/Tween.h"

namespace {

using engine::Ease;
using engine::Vec3;

class Tweens : public TweenSceneTest {};

struct ScaleCase {
    Ease ease;
    int steps;  // of 0.25 s, of a 1 s tween from 1 to 3
    float expected;
};

TEST_F(Tweens, ScaleFollowsTheEasingCurveAndLandsExactly) {
    const ScaleCase cases[] = {
        {Ease::Linear, 1, 1.5f},
        {Ease::Linear, 2, 2.0f},
        {Ease::Linear, 3, 2.5f},
        {Ease::OutQuint, 2, 1 + 2 * 0.96875f},
        {Ease::OutBack, 2, 1 + 2 * 1.0876975f},
        {Ease::OutBack, 4, 3.0f},
        {Ease::InQuad, 2, 1.5f},
        {Ease::Linear, 9, 3.0f},
    };
    // A fresh node starts at scale 1, so the expected value is 1 + 2 times the eased time:
    // OutQuint after two steps is at t = 0.5 and gives 1 + 2 * 0.96875 = 2.9375.
    for (const auto& c : cases) {
        engine::Node& node = Add("Node");
        tweens().Scale(node, {3, 3, 3}, 1.0f, c.ease);
        Frames(c.steps, 0.25f);
        EXPECT_NEAR(node.localScale().x, c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " x" << c.steps;
        // Four steps use up the whole second. From then on the scale has to equal the target
        // exactly, and the case with nine steps shows that further frames leave it there.
        if (c.steps >= 4) {
            EXPECT_EQ(node.localScale(), (Vec3{3, 3, 3}));
        }
        scene.DestroyImmediate(node);
    }
}

TEST_F(Tweens, MoveGoesInWorldSpaceUnderAnOffsetParent) {
    engine::Node& parent = Add("Parent");
    parent.SetLocalPosition({100, 50, 0});
    engine::Node& child = Add("Child", &parent);
    // The target is a world position. The child starts at the parent's 100, 50, so halfway to x =
    // 200 it is at 150, and at the end its local x is 200 - 100 = 100.
    tweens().Move(child, {200, 50, 0}, 0.5f);
    Frame(0.25f);
    ExpectNear(child.WorldPosition(), {150, 50, 0});
    Frame(0.25f);
    ExpectNear(child.WorldPosition(), {200, 50, 0}, 1e-3f);
    ExpectNear(child.localPosition(), {100, 0, 0}, 1e-3f);
    // The tween leaves the count in the same step that lands it.
    EXPECT_EQ(tweens().RunningCount(), 0u);
}

TEST_F(Tweens, PathStartsAtTheNodeAndPassesThroughEveryPointToTheLast) {
    engine::Node& node = Add("Bullet");
    node.SetLocalPosition({0, -100, 0});
    const std::vector<Vec3> points{{80, 0, 0}, {-40, 120, 0}, {0, 300, 0}};
    tweens().Path(node, points, 1.0f);
    std::vector<Vec3> trail;
    // A thousand steps of 0.001f need not add up to exactly 1 in floating point, yet the last
    // frame must already sit exactly on the last point.
    for (int i = 0; i < 1000; ++i) {
        Frame(0.001f);
        trail.push_back(node.WorldPosition());
    }
    ExpectNear(trail.front(), {0, -100, 0}, 2.0f);  // one thousandth of the way
    EXPECT_EQ(trail.back(), points.back());
    for (const Vec3& p : points) {
        // Frames need not hit a point exactly. The straight legs add up to about 482 units, so a
        // frame covers roughly half a unit and the nearest sample should be well within 1. All
        // points have z = 0, so x and y are enough.
        float nearest = 1e9f;
        for (const Vec3& q : trail) {
            const Vec3 d = q - p;
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
        }
        EXPECT_LT(nearest, 1.0f) << p.x << "," << p.y;
    }
}

// A curve built once (to trace it first) and handed to the tween moves the node exactly as the
// tween's own curve through the same points does, frame by frame, and the path given may be
// built again for another node while the first still follows its copy.
TEST_F(Tweens, APathGivenBuiltMovesTheNodeAsTheSamePointsDo) {
    engine::Node& own = Add("Own");
    engine::Node& given = Add("Given");
    // Both start at the same place because a path begins at its node's position; otherwise the two
    // curves would differ.
    for (engine::Node* n : {&own, &given}) n->SetLocalPosition({10, -40, 0});
    const std::vector<Vec3> points{{90, 60, 0}, {-30, 20, 0}};
    engine::CatmullRomPath path;
    path.Build(given.WorldPosition(), points);
    tweens().Path(own, points, 0.5f, Ease::OutQuad);
    tweens().Path(given, path, 0.5f, Ease::OutQuad);
    // Done before the first frame, so a tween that merely referred to path would send the node
    // along this other curve at once.
    path.Build({500, 500, 0}, std::vector<Vec3>{{0, 0, 0}});
    // 25 frames of 0.025 s make 0.625 s, which is past the 0.5 s duration, so the last frames
    // compare the nodes at rest.
    for (int i = 0; i < 25; ++i) {
        Frame(0.025f);
        ASSERT_EQ(given.WorldPosition(), own.WorldPosition()) << "frame " << i;
    }
    EXPECT_EQ(given.WorldPosition(), points.back());
    EXPECT_EQ(tweens().RunningCount(), 0u);
}

TEST(CatmullRomPath, KnotsSitAtTheirLengthFractionsAndSpeedIsEven) {
    engine::CatmullRomPath path;
    const Vec3 points[] = {{1, 0, 0}, {3, 0, 0}};
    path.Build({0, 0, 0}, points);
    // The start counts as a knot too: two points make three.
    ASSERT_EQ(path.KnotCount(), 3u);
    EXPECT_NEAR(path.Length(), 3.0f, 1e-3f);
    // The knots lie at 0, 1 and 3 on a line of length 3, so the middle one belongs at a fraction
    // of about 1/3, not at 1/2.
    for (size_t i = 0; i < path.KnotCount(); ++i)
        ExpectNear(path.At(path.KnotFraction(i)), path.Knot(i));
    // Half the time is half the length even though the two segments differ in length.
    ExpectNear(path.At(0.5f), {1.5f, 0, 0}, 0.01f);
    // Fractions outside 0 to 1 are held at the ends and do not extend the curve.
    ExpectNear(path.At(-1.f), {0, 0, 0});
    ExpectNear(path.At(2.f), {3, 0, 0});
}

// Each look-up starts from where the last one ended: asking backwards or jumping about finds the
// same points as asking along the curve, a repeated point (a segment of no length) included.
TEST(CatmullRomPath, PointsDoNotDependOnTheOrderTheyAreAskedIn) {
    engine::CatmullRomPath path;
    const Vec3 points[] = {{40, 10, 0}, {40, 10, 0}, {-20, 80, 0}, {0, 200, 0}};
    path.Build({0, 0, 0}, points);
    constexpr int kSteps = 200;
    std::vector<Vec3> along;
    for (int i = 0; i <= kSteps; ++i) along.push_back(path.At(static_cast<float>(i) / kSteps));
    // Compared exactly, not nearly: where a search starts may change its cost but not a single bit
    // of its result.
    for (int i = kSteps; i >= 0; --i)
        EXPECT_EQ(path.At(static_cast<float>(i) / kSteps), along[i]) << i;
    for (int n = 0; n <= kSteps; ++n) {
        // 73 and 201 share no factor, so this visits each index from 0 to 200 once, in jumps: 0,
        // 73, 146, 18 and so on.
        const int i = n * 73 % (kSteps + 1);
        EXPECT_EQ(path.At(static_cast<float>(i) / kSteps), along[i]) << i;
    }
}

TEST(CatmullRomPath, ASinglePointOrNoPointIsSafe) {
    engine::CatmullRomPath path;
    // With no points the path is just its start, and with one point equal to the start its length
    // is zero. Dividing by that length would give NaN, which fails the comparisons below.
    path.Build({5, 5, 0}, {});
    ExpectNear(path.At(0.5f), {5, 5, 0});
    const Vec3 same[] = {{5, 5, 0}};
    path.Build({5, 5, 0}, same);
    ExpectNear(path.At(0.5f), {5, 5, 0});
    ExpectNear(path.At(1.f), {5, 5, 0});
}

TEST_F(Tweens, CompletionRunsOnceAfterTheFinalValue) {
    engine::Node& node = Add("Node");
    int calls = 0;
    Vec3 seenAtCompletion{};
    // The callback reads the scale itself, so the final value must be on the node before the
    // completion runs.
    tweens().Scale(node, {2, 2, 2}, 0.1f).OnComplete([&] {
        ++calls;
        seenAtCompletion = node.localScale();
    });
    Frame(0.05f);
    EXPECT_EQ(calls, 0);
    // The first of these five frames ends the tween; the other four show that the completion is
    // not called again.
    Frames(5, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenAtCompletion, (Vec3{2, 2, 2}));
}

TEST_F(Tweens, ZeroDurationCompletesOnTheFirstStep) {
    engine::Node& node = Add("Node");
    int calls = 0;
    auto ref = tweens().Move(node, {7, 8, 0}, 0).OnComplete([&] { ++calls; });
    // Even with no duration the tween waits for a step, so a completion attached after Move
    // returns is still in time.
    EXPECT_TRUE(ref.IsRunning());
    Frame(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref.IsRunning());
    ExpectNear(node.WorldPosition(), {7, 8, 0});
}

// One way to end a tween early. The callable gets the scene, the runner and both nodes, and uses
// what it needs.
struct Stopper {
    const char* name;
    std::function<void(engine::Scene&, engine::TweenRunner&, engine::Node& parent,
                       engine::Node& node)>
        stop;
};

TEST_F(Tweens, KillDeactivateAndDestroyDropTheTweenWithoutCompletion) {
    const Stopper stoppers[] = {
        {"Kill(node)", [](auto&, auto& t, auto&, auto& n) { t.Kill(n); }},
        {"hide node", [](auto&, auto&, auto&, auto& n) { n.SetActive(false); }},
        {"hide parent", [](auto&, auto&, auto& p, auto&) { p.SetActive(false); }},
        {"Destroy node", [](auto& s, auto&, auto&, auto& n) { s.Destroy(n); }},
        {"DestroyImmediate parent", [](auto& s, auto&, auto& p, auto&) { s.DestroyImmediate(p); }},
    };
    for (const auto& stopper : stoppers) {
        engine::Node& parent = Add("Parent");
        engine::Node& node = Add("Node", &parent);
        // Some stoppers destroy the node or its parent, after which the references dangle. The
        // handles tell whether each is still alive and must be asked before it is touched again.
        const engine::Handle<engine::Node> parentAlive(&parent), nodeAlive(&node);
        int completions = 0;
        tweens().Path(node, {{10, 0, 0}, {20, 0, 0}}, 0.2f).OnComplete([&] { ++completions; });
        tweens().Scale(node, {2, 2, 2}, 0.2f).OnComplete([&] { ++completions; });
        Frame(0.05f);
        // At 0.05 of 0.2 s both tweens are a quarter through. The ten frames after the stop add
        // 0.5 s, so a tween that survived it would have completed by then.
        stopper.stop(scene, tweens(), parent, node);
        Frames(10, 0.05f);
        EXPECT_EQ(completions, 0) << stopper.name;
        EXPECT_EQ(tweens().RunningCount(), 0u) << stopper.name;
        if (nodeAlive) {
            // Shown again, it stays where the stop left it: the tween does not come back.
            const Vec3 before = node.localScale();
            parent.SetActive(true);
            node.SetActive(true);
            Frames(3, 0.05f);
            EXPECT_EQ(node.localScale(), before) << stopper.name;
        }
        if (parentAlive) scene.DestroyImmediate(parent);
        Frame(0.05f);
    }
}

// Two branches of nested nodes, each node with a move and every other one with a scale too:
// hiding or destroying one branch stops the tweens of its every node, however deep, and only
// those; the other branch's tweens run on to their completions.
TEST_F(Tweens, StoppingABranchStopsOnlyTheTweensUnderIt) {
    for (const bool destroy : {false, true}) {
        engine::Node& kept = Add("Kept");
        engine::Node& stopped = Add("Stopped");
        std::vector<engine::Node*> keptNodes, stoppedNodes;
        int keptDone = 0, stoppedDone = 0;
        for (auto* branch : {&keptNodes, &stoppedNodes}) {
            engine::Node* parent = branch == &keptNodes ? &kept : &stopped;
            // A lambda that captures done by reference is bound to the outer counter, so it stays
            // valid in later frames, when this name is gone.
            int& done = branch == &keptNodes ? keptDone : stoppedDone;
            for (int i = 0; i < 40; ++i) {
                engine::Node& n = Add("N", parent);
                // Nodes 0, 3, 6 up to 39 become parents in turn, which makes a chain of 14 nodes
                // under the branch's root.
                if (i % 3 == 0) parent = &n;  // every third goes a level deeper
                branch->push_back(&n);
                tweens().Move(n, {0, 10, 0}, 0.2f).OnComplete([&done] { ++done; });
                if (i % 2 == 0) tweens().Scale(n, {2, 2, 2}, 0.2f).OnComplete([&done] { ++done; });
            }
        }
        Frame(0.05f);
        if (destroy)
            scene.DestroyImmediate(stopped);
        else
            stopped.SetActive(false);
        // Each branch has 40 moves and 20 scales. The count is read before another frame runs, so
        // the stopped 60 of the 120 must be gone at once, not at the next step.
        EXPECT_EQ(tweens().RunningCount(), 60u) << destroy;
        for (engine::Node* n : keptNodes) EXPECT_GE(tweens().RunningCount(*n), 1u);
        // After a destroy the pointers in stoppedNodes dangle, so they may be used only when the
        // branch was hidden.
        if (!destroy) {
            for (engine::Node* n : stoppedNodes) EXPECT_EQ(tweens().RunningCount(*n), 0u);
        }
        Frames(5, 0.05f);
        EXPECT_EQ(keptDone, 60) << destroy;
        EXPECT_EQ(stoppedDone, 0) << destroy;
        EXPECT_EQ(tweens().RunningCount(), 0u) << destroy;
        scene.DestroyImmediate(kept);
        if (!destroy) scene.DestroyImmediate(stopped);
    }
}

TEST_F(Tweens, ANewScaleTweenReplacesTheRunningOneButNotAMove) {
    engine::Node& node = Add("Button");
    int firstDone = 0, secondDone = 0, moveDone = 0;
    tweens().Scale(node, {1.2f, 1.2f, 1.2f}, 0.2f).OnComplete([&] { ++firstDone; });
    tweens().Move(node, {0, 10, 0}, 0.2f).OnComplete([&] { ++moveDone; });
    Frame(0.1f);
    // Half of the way from 1 to 1.2 is about 1.1. The second tween starts there, so half of its
    // time later the scale is about 1.05.
    const float midway = node.localScale().x;
    EXPECT_GT(midway, 1.0f);
    tweens().Scale(node, {1, 1, 1}, 0.2f).OnComplete([&] { ++secondDone; });
    // The new scale and the move; the replaced scale is dropped and its completion never runs.
    EXPECT_EQ(tweens().RunningCount(node), 2u);
    Frame(0.1f);
    // Back from wherever it was, not from the first tween's target.
    EXPECT_NEAR(node.localScale().x, midway + (1 - midway) * 0.5f, 1e-5f);
    Frames(5, 0.1f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(moveDone, 1);
    EXPECT_EQ(node.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Tweens, ACompletionMayChainKillAndDestroySafely) {
    engine::Node& a = Add("A");
    engine::Node& victim = Add("Victim");
    engine::Node& other = Add("Other");
    int victimDone = 0, otherDone = 0, chainedDone = 0;
    tweens().Move(victim, {0, 100, 0}, 1.0f).OnComplete([&] { ++victimDone; });
    tweens().Move(other, {0, 100, 0}, 1.0f).OnComplete([&] { ++otherDone; });
    // This completion runs inside the runner's own step and changes what is being stepped: it
    // removes two running tweens, one by destroying its node, and starts others.
    tweens().Scale(a, {2, 2, 2}, 0.1f).OnComplete([&] {
        scene.DestroyImmediate(victim);
        tweens().Kill(other);
        // The chained tween starts moving on the next step, from where `a` is now.
        tweens().Scale(a, {4, 4, 4}, 0.1f).OnComplete([&] { ++chainedDone; });
        // Fifty more tweens arrive in mid-step. If the runner keeps its tweens in storage that
        // moves as it grows, a reference held across the callback would dangle.
        for (int i = 0; i < 50; ++i) tweens().Move(Add("Extra"), {1, 1, 0}, 5.0f);
    });
    Frame(0.1f);
    // Still 2: the frame that started the chained tween does not advance it. The next 0.05 s is
    // half of its time, so it goes from 2 to 3 on its way to 4.
    EXPECT_EQ(a.localScale(), (Vec3{2, 2, 2}));
    Frame(0.05f);
    EXPECT_NEAR(a.localScale().x, 3.0f, 1e-5f);
    Frame(0.05f);
    EXPECT_EQ(chainedDone, 1);
    EXPECT_EQ(victimDone, 0);
    EXPECT_EQ(otherDone, 0);
    // What is left are the moves of the Extra nodes, which last 5 s.
    EXPECT_EQ(tweens().RunningCount(), 50u);
}

TEST_F(Tweens, IdsOfEndedTweensStayInvalidWhenTheirSlotIsReused) {
    engine::Node& node = Add("Node");
    auto first = tweens().Move(node, {1, 0, 0}, 0.1f);
    first.Kill();
    auto second = tweens().Move(node, {2, 0, 0}, 0.1f);
    // The freed slot is taken again at once, so the slot number alone cannot tell the two apart;
    // an old id has to be recognised by something more.
    EXPECT_EQ(first.id().slot, second.id().slot);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    first.Kill();  // must not touch the new tween in the same slot
    EXPECT_TRUE(second.IsRunning());
    // A ref made by default names no tween and simply reports that it is not running.
    EXPECT_FALSE(engine::TweenRef().IsRunning());
}

TEST_F(Tweens, ACompletionThatThrowsIsReportedAndOthersGoOn) {
    std::vector<std::string> errors;
    runtime.onError = [&](const std::string& e) { errors.push_back(e); };
    engine::Node& a = Add("A");
    engine::Node& b = Add("B");
    int bDone = 0;
    // Both tweens end in the same frame. The exception has to be caught around this one
    // completion, or b's could be skipped, and its text must reach onError.
    tweens().Scale(a, {2, 2, 2}, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    tweens().Scale(b, {2, 2, 2}, 0.1f).OnComplete([&] { ++bDone; });
    Frame(0.1f);
    EXPECT_EQ(bDone, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

}  // namespace
