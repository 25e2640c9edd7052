/*
 * Plays small clips on a Hero node in a live Scene and reads the node tree back after each frame.
 * Play applies a state's first pose at once; after that, time moves only through Frame, and it
 * adds up, so an expected value depends on all the frames since the last Play. Animation events
 * arrive at the EventLog components on the node, and problems found during play go to
 * runtime.onError, which the fixture collects. Several tests change the state, or destroy the
 * node, from inside a callback to check that a running step copes with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/Tween.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;
using engine::Vec3;
using nlohmann::json;

// Remembers the animation events its node receives.
class EventLog : public engine::Behaviour<EventLog> {
public:
    static constexpr const char* kTypeName = "EventLog";
    // Not owned; the vector must outlive the component. Null means nothing is recorded.
    std::vector<std::string>* sink = nullptr;
    std::function<void(const std::string&)> onEvent;
    void OnAnimationEvent(const std::string& name) override {
        // Recorded before the handler runs, so an event that switches state or destroys the node
        // still shows in the list.
        if (sink) sink->push_back(name);
        if (onEvent) onEvent(name);
    }
};

// Walk loops over 1 s and has round numbers to make blends easy to check: x runs from 0 to 100, y
// from 0 to 50, and Body's alpha from 1 to 0. Show runs once for 0.5 s, with its event exactly on
// the end. Walk has no scale track and Show has no position track, which lets a test see what a
// state change leaves alone.
const char* const kClips = R"({
  "states": {
    "Walk": {
      "length": 1.0, "loop": true,
      "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 50]}]},
        {"path": "Body", "property": "sprite",
         "keys": [{"time": 0, "value": "Hero/0"}, {"time": 0.5, "value": "Hero/1"}]},
        {"path": "Body", "property": "color",
         "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [0, 0, 0, 0]}]},
        {"path": "Body/Label", "property": "color", "keys": [{"time": 0.5, "value": "#FF0000"}]}
      ],
      "events": [{"time": 0, "name": "Step0"}, {"time": 0.5, "name": "Step1"}]
    },
    "Show": {
      "length": 0.5,
      "tracks": [
        {"property": "scale", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [2, 2]}]},
        {"path": "Body", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]}
      ],
      "events": [{"time": 0.5, "name": "Shown"}]
    }
  }
})";

// Builds Hero / Body / Label with the image and text that the clip paths point to, then gives Hero
// the parsed clips. No state is started, so each test calls Play itself.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        hero.CreateChild("Body").AddComponent<engine::Image>();
        hero.Find("Body").CreateChild("Label").AddComponent<engine::Text>();
        log = &hero.AddComponent<EventLog>();
        log->sink = &events;
        animator = &hero.AddComponent<engine::Animator>();
        animator->SetController(
            engine::AnimatorController::Parse(json::parse(kClips), "Anim/Hero.json"));
        runtime.onError = [this](const std::string& e) { errors.push_back(e); };
    }
    void Frame(float dt) {
        scene.Step(dt);
        scene.EndFrame();
    }
    // Searches by name on each call, so it works only while the child is still called Body.
    engine::Image& body() { return hero.Find("Body").RequireComponent<engine::Image>(); }
    engine::Text& label() { return hero.Find({"Body", "Label"}).RequireComponent<engine::Text>(); }

    // Must come before scene, which is constructed from it. The hero reference and the log and
    // animator pointers below refer to objects in the scene's tree and are invalid once hero is
    // destroyed.
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    engine::Node& hero = scene.root().CreateChild("Hero");
    EventLog* log = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> events, errors;
};

// Numbers blend between keys and sprites hold until the next key. At 0.25 s x is 0.25 * 100 = 25
// and alpha is 1 - 0.25 = 0.75, but the sprite is still Hero/0 because its second key is at 0.5.
TEST_F(AnimatorTest, KeyframesBlendOrHoldAtEachTime) {
    animator->Play("Walk");
    struct Expect {
        float at;
        Vec3 position;
        const char* sprite;
        float alpha;
        Color labelColor;
    };
    const Color red{1, 0, 0, 1};
    // Before its only key the label track already holds that key.
    const Expect expected[] = {
        {0.25f, {25, 12.5f, 0}, "Hero/0", 0.75f, red},
        {0.5f, {50, 25, 0}, "Hero/1", 0.5f, red},
        {0.75f, {75, 37.5f, 0}, "Hero/1", 0.25f, red},
    };
    for (const auto& e : expected) {
        // Each row adds another 0.25 s to the same playback, so the rows must stay in time order.
        Frame(0.25f);
        EXPECT_NEAR(animator->stateTime(), e.at, 1e-5f);
        EXPECT_NEAR(hero.localPosition().x, e.position.x, 1e-3f) << e.at;
        EXPECT_NEAR(hero.localPosition().y, e.position.y, 1e-3f) << e.at;
        EXPECT_EQ(body().sprite(), e.sprite) << e.at;
        EXPECT_NEAR(body().color().a, e.alpha, 1e-5f) << e.at;
        EXPECT_EQ(label().color(), e.labelColor) << e.at;
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(AnimatorTest, PlayAppliesTheFirstPoseAtOnceAndRestarts) {
    animator->Play("Walk");
    // No frame has run yet: this pose comes from Play itself.
    EXPECT_EQ(body().sprite(), "Hero/0");
    Frame(0.6f);
    EXPECT_EQ(body().sprite(), "Hero/1");
    // Playing the state that is already running starts it over at time 0; it is not ignored.
    animator->Play("Walk");
    EXPECT_EQ(animator->stateTime(), 0.f);
    EXPECT_EQ(body().sprite(), "Hero/0");
    EXPECT_EQ(hero.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(AnimatorTest, SwitchingStatesChangesWhatIsAnimated) {
    animator->Play("Walk");
    Frame(0.25f);
    animator->Play("Show");
    EXPECT_EQ(animator->currentStateName(), "Show");
    // Show's key at time 0 hides Body, and Play has already applied it.
    EXPECT_FALSE(hero.Find("Body").activeSelf());
    EXPECT_EQ(hero.localScale(), (Vec3{0, 0, 1}));
    const Vec3 positionWhenSwitched = hero.localPosition();
    Frame(0.3f);
    EXPECT_TRUE(hero.Find("Body").activeSelf());
    // 0.3 s into a 0.5 s blend from 0 to 2 gives 0.3 / 0.5 * 2 = 1.2. Body's key at 0.25 has
    // passed too, so it is visible again.
    EXPECT_NEAR(hero.localScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(hero.localPosition(), positionWhenSwitched);  // Show has no position track
    // The total is now 0.6 s, past the 0.5 s length: a state that does not loop stops at its end
    // instead of wrapping.
    Frame(0.3f);
    EXPECT_TRUE(animator->finished());
    EXPECT_EQ(hero.localScale(), (Vec3{2, 2, 1}));
    Frame(0.3f);
    EXPECT_EQ(hero.localScale(), (Vec3{2, 2, 1}));  // held on its last pose
    // An unknown state is reported, not thrown, and leaves no current state behind.
    animator->Play("Missing");
    EXPECT_EQ(animator->current(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no state \"Missing\" in Anim/Hero.json"), std::string::npos)
        << errors[0];
}

// Inside a clip an event fires once time has gone beyond it, not when time merely lands on it. The
// exception is an event on the very end of a one-shot state, which has no later time to pass it.
TEST_F(AnimatorTest, EventsFireOncePerPassOnEveryComponent) {
    std::vector<std::string> second;
    hero.AddComponent<EventLog>().sink = &second;
    animator->Play("Walk");
    Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Step0"}));
    Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Step0"}));  // 0.5 is reached, not yet passed
    Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Step0", "Step1"}));
    // 0.75 + 0.5 = 1.25, so the loop wraps to 0.25 and passes time 0 of the next round on the way.
    Frame(0.5f);  // wraps: the next loop's Step0
    EXPECT_EQ(events, (std::vector<std::string>{"Step0", "Step1", "Step0"}));
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-5f);
    EXPECT_EQ(second, events);
    animator->Play("Show");
    events.clear();
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"Shown"}));  // the end of a one-shot state, once
}

TEST_F(AnimatorTest, AnEventHandlerMaySwitchStateOrDestroyTheNode) {
    log->onEvent = [&](const std::string& name) {
        if (name == "Step0") animator->Play("Show");
    };
    animator->Play("Walk");
    // 0.6 s covers both Step0 at 0 and Step1 at 0.5. The switch made on Step0 drops the rest of
    // Walk's events, and the unused time is not carried over, so Show stays at 0.
    Frame(0.6f);  // Step0 switches before Step1 would fire
    EXPECT_EQ(events, (std::vector<std::string>{"Step0"}));
    EXPECT_EQ(animator->currentStateName(), "Show");
    EXPECT_EQ(animator->stateTime(), 0.f);

    log->onEvent = [&](const std::string&) { scene.DestroyImmediate(hero); };
    Frame(0.5f);  // "Shown" destroys the animator's node while it dispatches
    Frame(0.5f);
    // From here only the scene may be asked, since hero, log and animator no longer refer to
    // living objects. The count of 0 shows that the system let go of the animator too.
    EXPECT_EQ(scene.root().TryFind("Hero"), nullptr);
    EXPECT_EQ(scene.System<engine::AnimatorSystem>().Count(), 0u);
}

// Runs a call when its node is hidden.
class DisableHook : public engine::Behaviour<DisableHook> {
public:
    static constexpr const char* kTypeName = "DisableHook";
    std::function<void()> onDisable;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

// Writing active = false calls OnDisable at once, in the middle of applying the tracks. If the
// hook changes the state there, the step must end without touching the old state's events or
// advancing the new one.
TEST_F(AnimatorTest, ATrackWhoseHiddenNodeChangesTheStateEndsThatStep) {
    const char* const clips = R"({"states": {
      "Blink": {"length": 1.0, "loop": true,
        "tracks": [{"path": "Body", "property": "active",
                    "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}],
        "events": [{"time": 0.75, "name": "Late"}]},
      "Other": {"length": 1.0, "events": [{"time": 0.5, "name": "OtherEvent"}]}}})";
    struct Case {
        const char* name;
        std::function<void()> onHide;
        const char* stateAfter;
    };
    const Case cases[] = {
        {"stops the animator", [&] { animator->Stop(); }, ""},
        {"plays another state", [&] { animator->Play("Other"); }, "Other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left Body hidden. It must be visible again, or hiding it would not
        // trigger the hook.
        hero.Find("Body").SetActive(true);
        animator->SetController(engine::AnimatorController::Parse(json::parse(clips), "Anim/Blink.json"));
        hero.Find("Body").AddComponent<DisableHook>().onDisable = c.onHide;
        events.clear();
        animator->Play("Blink");
        Frame(0.25f);
        // Time would reach 0.25 + 0.55 = 0.8, past Late at 0.75; the same 0.55 s applied to Other
        // would pass OtherEvent at 0.5. Either mistake would leave a name in events.
        Frame(0.55f);  // hides Body at 0.5; the hook changes the state mid-step
        EXPECT_EQ(events, std::vector<std::string>{}) << "neither state's events fire in that step";
        EXPECT_EQ(animator->currentStateName(), c.stateAfter);
        // Taken off so the next case adds the only hook on Body and the old callback cannot run
        // again.
        hero.Find("Body").RemoveComponent(*hero.Find("Body").GetComponent<DisableHook>());
        Frame(0.01f);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// Disabling the animator and hiding its node both freeze the state time, and neither loses the
// state: playback goes on from where it stood.
TEST_F(AnimatorTest, OnlyEnabledAnimatorsMoveAndTheyMoveAfterTweens) {
    animator->Play("Walk");
    animator->SetEnabled(false);
    Frame(0.5f);
    EXPECT_EQ(animator->stateTime(), 0.f);
    animator->SetEnabled(true);
    // A tween on the same property loses: the animator is stepped after the tweens.
    engine::Tweens(scene).Move(hero, {-500, -500, 0}, 10.0f);
    Frame(0.5f);
    // 0.5 s of Walk gives x = 50. Had the tween written last, x would be on its way to -500.
    EXPECT_NEAR(hero.localPosition().x, 50, 1e-3f);
    hero.SetActive(false);
    Frame(0.25f);
    hero.SetActive(true);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AMissingTrackTargetIsReportedAndTheRestStillPlays) {
    // The rename breaks the paths "Body" and "Body/Label" but not the position track, which moves
    // Hero itself.
    hero.Find("Body").SetName("Torso");
    animator->Play("Walk");
    Frame(0.5f);
    EXPECT_NEAR(hero.localPosition().x, 50, 1e-3f);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no node \"Body\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Anim/Hero.json"), std::string::npos) << errors[0];
    // The count is remembered rather than fixed, because several tracks lost their target; what
    // matters is that replaying adds no more reports.
    const size_t reported = errors.size();
    animator->Play("Walk");  // played again and again, the fault is told once
    animator->Play("Walk");
    EXPECT_EQ(errors.size(), reported);
}

TEST_F(AnimatorTest, ACopyKeepsTheControllerButPlaysNothing) {
    // The default state is what the copy starts by itself; the Play call below affects only the
    // original.
    animator->SetDefaultState("Walk");
    animator->Play("Walk");
    Frame(0.25f);
    engine::Node& copy = scene.Instantiate(hero, nullptr);
    auto* copied = copy.GetComponent<engine::Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->controller(), animator->controller());
    // Enabled in the scene, it starts its default state from the beginning, on its own nodes.
    EXPECT_EQ(copied->stateTime(), 0.f);
    // The copy is 0.25 s into Walk (x = 25) and the original 0.5 s (x = 50): same controller,
    // separate clocks and nodes.
    Frame(0.25f);
    EXPECT_NEAR(copy.localPosition().x, 25, 1e-3f);
    EXPECT_NEAR(hero.localPosition().x, 50, 1e-3f);
}

}  // namespace
