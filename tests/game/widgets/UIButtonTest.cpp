/*
 * Exercises UIButton through simulated pointer input, frame by frame: a press plays the sound and
 * scales the control up, a release scales it back, and a release on the control also calls its
 * click listeners. Listeners are Callback values, so their equality rules are tested on their own,
 * since removal depends on them. Further tests hide, destroy or strip buttons in the middle of an
 * animation and expect the default scale back and no tween left running. The last one loads the
 * fields from JSON and clones the node.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ButtonFixture.h"
#include "engine/animation/Tween.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/widgets/Callback.h"

namespace {

using tarvolin::Callback;
using tarvolin::UIButton;

// Counts calls of its operations; stands in for a screen that registers them.
struct Screen {
    int opens = 0, closes = 0;
    void Open() { ++opens; }
    void Close() { ++closes; }
};

// The default scale of 0.5 grows to 0.5 * 1.2 = 0.6 while held and returns to 0.5 after the
// release. Each way takes 0.14 s.
TEST_F(ButtonTest, PressScalesUpWithTheEaseAndReleaseComesBackWithOutQuint) {
    EXPECT_EQ(button->defaultScale(), Scaled(1));
    Press();
    EXPECT_EQ(PlaysOf("Button"), 1);
    EXPECT_TRUE(button->pointDownAnimating());
    EXPECT_FALSE(button->pointUpAnimating());
    // One frame of the 0.14 s press, on the ease-out-back curve.
    const float first = engine::Evaluate(engine::Ease::OutBack, kFrame / 0.14f);
    EXPECT_NEAR(buttonNode.localScale().x, 0.5f * (1 + 0.2f * first), 1e-5f);
    // Press has already run one frame, so these six make seven, enough to finish the 0.14 s tween.
    Frames(6);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1.2f));
    EXPECT_TRUE(button->pointDownAnimating());  // held: pressed until released
    Release();
    EXPECT_FALSE(button->pointDownAnimating());
    EXPECT_TRUE(button->pointUpAnimating());
    const float back = engine::Evaluate(engine::Ease::OutQuint, kFrame / 0.14f);
    // The way back starts at 0.6 and covers the distance of -0.1 to 0.5.
    EXPECT_NEAR(buttonNode.localScale().x, 0.6f + (0.5f - 0.6f) * back, 1e-5f);
    Frames(6);
    EXPECT_FALSE(button->pointUpAnimating());
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    EXPECT_EQ(PlaysOf("Button"), 1);  // no sound on release
}

// With a linear ease, two frames bring the press to 2 * kFrame / 0.14 of its way. The release has
// to start from that scale; starting from the full 0.6 would make the control jump up first.
TEST_F(ButtonTest, ReleaseDuringThePressTurnsBackFromWhereItIs) {
    button->easeType = engine::Ease::Linear;
    Press();
    Frame();
    const float midway = buttonNode.localScale().x;
    EXPECT_NEAR(midway, 0.5f * (1 + 0.2f * 2 * kFrame / 0.14f), 1e-5f);
    Release();
    EXPECT_LT(buttonNode.localScale().x, midway);
    // A single tween means the release replaced the press; two would both write the node's scale.
    EXPECT_EQ(engine::Tweens(scene).RunningCount(buttonNode), 1u);
    Frames(6);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    EXPECT_FALSE(button->pointUpAnimating());
}

TEST_F(ButtonTest, OtherAnimationTypesSoundAndClickButKeepTheirScale) {
    for (auto type : {UIButton::AniType::Animator, UIButton::AniType::None}) {
        button->aniType = type;
        int clicks = 0;
        button->onClick().AddListener(Callback([&] { ++clicks; }));
        // Plays add up over both rounds of the loop, so only the difference counts.
        const int soundsBefore = PlaysOf("Button");
        Press();
        Frames(3);
        Release();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(PlaysOf("Button") - soundsBefore, 1);
        EXPECT_EQ(buttonNode.localScale(), Scaled(1));
        EXPECT_FALSE(button->pointDownAnimating());
        EXPECT_FALSE(button->pointUpAnimating());
        // The listener refers to this round's clicks, which ends with the loop body, so the list
        // is emptied before the next round presses again.
        button->onClick() = {};
    }
}

TEST_F(ButtonTest, SoundOffPressesSilently) {
    button->SoundOnOff = false;
    Press();
    Release();
    EXPECT_TRUE(audio.CallsOf(Kind::Play).empty());
    EXPECT_TRUE(button->pointUpAnimating());
}

// The button that took the press also gets the release, even 360 pixels away from it: it scales
// back, but a click needs the release to be on the control.
TEST_F(ButtonTest, DraggingOffAnimatesAndSoundsButDoesNotClick) {
    int clicks = 0;
    button->onClick().AddListener(Callback([&] { ++clicks; }));
    Press();
    Release(kOffButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(PlaysOf("Button"), 1);
    EXPECT_TRUE(button->pointUpAnimating());
    Frames(6);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
}

// From a, b, A, where a and A compare equal, the first removal takes A and leaves a, b. The next
// takes a, and a third finds nothing and leaves b alone. The escape stack does the opposite and
// removes its first equal entry.
TEST_F(ButtonTest, ClickListCallsInOrderOncePerAdditionAndRemovesTheLastEqual) {
    // Only the addresses of these two serve here, as owners that tell the callbacks apart.
    Screen a, b;
    std::vector<char> calls;
    auto named = [&](const Screen* owner, char tag) {
        return Callback(owner, "Open", [&calls, tag] { calls.push_back(tag); });
    };
    auto& list = button->onClick();
    list.AddListener(named(&a, 'a'));
    list.AddListener(named(&b, 'b'));
    list.AddListener(named(&a, 'A'));  // the same operation again, under another tag
    Press();
    Release();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'A'}));
    // A fresh value removes the last equal entry only.
    list.RemoveListener(Callback(&a, "Open", nullptr));
    calls.clear();
    Press();
    Release();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    list.RemoveListener(Callback(&b, "Close", nullptr));  // not registered: nothing happens
    list.RemoveListener(Callback(&a, "Open", nullptr));
    list.RemoveListener(Callback(&a, "Open", nullptr));
    calls.clear();
    Press();
    Release();
    EXPECT_EQ(calls, (std::vector<char>{'b'}));
}

TEST(Callback, NamesAnOperationOnAnObject) {
    Screen a, b;
    const auto open = Callback::Of<&Screen::Open>(&a);
    EXPECT_EQ(open, Callback::Of<&Screen::Open>(&a));
    EXPECT_FALSE(open == Callback::Of<&Screen::Close>(&a));
    EXPECT_FALSE(open == Callback::Of<&Screen::Open>(&b));
    open();
    Callback::Of<&Screen::Close> (&a)();
    EXPECT_EQ(a.opens, 1);
    EXPECT_EQ(a.closes, 1);
    // A bare function equals its own copies only.
    int n = 0;
    const Callback bare([&] { ++n; });
    const Callback copy = bare;
    EXPECT_EQ(bare, copy);
    // The same lambda text written twice still gives two different callbacks; without an owner and
    // a name there is nothing else to compare.
    EXPECT_FALSE(bare == Callback([&] { ++n; }));
    EXPECT_FALSE(bare == Callback(&a, "", [&] { ++n; }));
    copy();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(Callback());
    Callback()();  // an empty callback does nothing
}

// Callback::Of has to convert the pointer to the class that declares the operation before storing
// it as identity. Otherwise a listener added through a Base pointer could not be removed through a
// Derived one.
TEST(Callback, ADerivedPointerNamesTheSameOperationAsTheBase) {
    struct Base {
        virtual ~Base() = default;
        virtual void Close() { ++baseCloses; }
        int baseCloses = 0;
    };
    // As the first base with data of its own, it moves the Base part of Derived to an address
    // different from that of the whole object.
    struct Padding {
        virtual ~Padding() = default;
        int pad = 0;
    };
    struct Derived : Padding, Base {
        void Close() override { ++derivedCloses; }
        int derivedCloses = 0;
    };
    Derived d;
    Base* asBase = &d;
    EXPECT_EQ(Callback::Of<&Base::Close>(asBase), Callback::Of<&Base::Close>(&d));
    // Calling through a pointer to a virtual member still reaches the override.
    Callback::Of<&Base::Close> (&d)();
    EXPECT_EQ(d.derivedCloses, 1);
}

// A click works on a copy of the list. In the first click the later listener still runs although
// Self has removed itself, and the added one waits; the second click calls the later and the added
// one, but not Self.
TEST_F(ButtonTest, ACallbackRemovingItselfDuringTheClickIsSafe) {
    int selfCalls = 0, laterCalls = 0, addedCalls = 0;
    auto& list = button->onClick();
    list.AddListener(Callback(&list, "Self", [&] {
        ++selfCalls;
        list.RemoveListener(Callback(&list, "Self", nullptr));
        list.AddListener(Callback([&] { ++addedCalls; }));  // joins from the next click on
    }));
    list.AddListener(Callback([&] { ++laterCalls; }));
    Press();
    Release();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(addedCalls, 0);
    Press();
    Release();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 2);
    EXPECT_EQ(addedCalls, 1);
}

// Covers both ways of destroying: at once, inside the listener, and through the scene's deferred
// Destroy. Either way the popup is gone, and no tween is left, by the end of the frame that
// handled the release.
TEST_F(ButtonTest, AClickThatDestroysTheButtonsOwnScreenIsSafe) {
    for (bool immediate : {true, false}) {
        engine::Node& popup = scene.root().CreateChild("Popup");
        popup.rect().size = {720, 1280};
        engine::Node& close = popup.CreateChild("Close");
        close.rect().size = {100, 100};
        auto& closeButton = close.AddComponent<UIButton>();
        int after = 0;
        closeButton.onClick().AddListener(Callback([&, immediate] {
            if (immediate)
                scene.DestroyImmediate(popup);
            else
                scene.Destroy(popup);
        }));
        closeButton.onClick().AddListener(Callback([&] { ++after; }));
        // The popup's button lies at the same point as the fixture's button and takes the press in
        // its place.
        Press();
        Release();
        EXPECT_EQ(after, 1) << immediate;  // the click's copy of the list runs to its end
        EXPECT_EQ(scene.root().TryFind("Popup"), nullptr) << immediate;
        EXPECT_EQ(engine::Tweens(scene).RunningCount(), 0u) << immediate;
        Frames(8);
    }
    // The button under it is untouched and still works.
    Press();
    EXPECT_TRUE(button->pointDownAnimating());
}

TEST_F(ButtonTest, DestroyingAReleasingButtonCancelsItsTweenWithoutCompletion) {
    Press();
    Release();
    ASSERT_TRUE(button->pointUpAnimating());
    scene.Destroy(buttonNode);
    Frame();
    EXPECT_EQ(engine::Tweens(scene).RunningCount(), 0u);
    EXPECT_EQ(screen.TryFind("Button"), nullptr);
    Frames(8);  // a completion into the destroyed button would be caught by the sanitizers

    // A button that loses only its UIButton keeps its node, and nothing animates it any more.
    engine::Node& other = screen.CreateChild("Other");
    other.rect().size = {100, 100};
    auto& otherButton = other.AddComponent<UIButton>();
    Press();
    Release();
    Frame();
    // Two frames into the release the scale is still on its way back to 1, so a component removed
    // now has something to restore.
    const engine::Vec3 frozen = other.localScale();
    other.RemoveComponent(otherButton);
    Frames(8);
    // Removing the component puts the default scale back instead of leaving the node at the scale
    // it had reached.
    EXPECT_EQ(other.localScale(), engine::Vec3({1, 1, 1}));
    EXPECT_NE(frozen, other.localScale());
}

// Hiding waits for the release animation. Release runs its first frame, so after three more the
// node is still visible at frame four, and three further frames end the tween and hide it. The
// pending request is cleared then, so it cannot hide the node again after ActiveGO.
TEST_F(ButtonTest, InactiveDuringReleaseHidesWhenTheReleaseEnds) {
    Press();
    Frames(6);
    Release();
    button->InactiveGO();
    EXPECT_TRUE(buttonNode.activeSelf());
    EXPECT_TRUE(button->nowInactive());
    Frames(3);
    EXPECT_TRUE(buttonNode.activeSelf());
    Frames(3);
    EXPECT_FALSE(buttonNode.activeSelf());
    EXPECT_FALSE(button->nowInactive());
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    button->ActiveGO();
    EXPECT_TRUE(buttonNode.activeSelf());
    Frames(8);
    EXPECT_TRUE(buttonNode.activeSelf());
}

// Without a release in progress there is no animation to wait for, so the press is dropped, the
// scale reset and the node hidden in the same call.
TEST_F(ButtonTest, InactiveWhileHeldOrAtRestHidesAtOnceAtTheDefaultScale) {
    Press();
    Frames(2);
    ASSERT_NE(buttonNode.localScale(), Scaled(1));
    button->InactiveGO();
    EXPECT_FALSE(buttonNode.activeSelf());
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    EXPECT_FALSE(button->pointDownAnimating());
    button->ActiveGO();
    Frames(8);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));  // the dropped press does not resume
    button->InactiveGO();
    EXPECT_FALSE(buttonNode.activeSelf());
}

// The listener deactivates the parent, not the buttons, so each control must also reset itself
// when an ancestor hides it. Otherwise both would come back enlarged when the screen is shown
// again.
TEST_F(ButtonTest, AScreenThatHidesItselfFromAClickLeavesNoControlScaledUp) {
    engine::Node& second = screen.CreateChild("Second");
    second.rect().size = {100, 100};
    second.SetLocalPosition({0, -300, 0});
    auto& secondButton = second.AddComponent<UIButton>();
    button->onClick().AddListener(Callback([&] { screen.SetActive(false); }));
    // The second control is held with another finger while the first is clicked.
    runtime.input.PushPointer({engine::PointerEvent::Type::Down, 1, {360, 340}});
    Press();
    Frames(6);
    ASSERT_TRUE(secondButton.pointDownAnimating());
    Release();
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    EXPECT_EQ(second.localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(button->pointUpAnimating());
    EXPECT_FALSE(secondButton.pointDownAnimating());
    screen.SetActive(true);
    Frames(8);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1));
    EXPECT_EQ(second.localScale(), (engine::Vec3{1, 1, 1}));
}

// The new press clears the releasing state, so the scale climbs to 0.6 again and a later
// InactiveGO does not wait for the old release.
TEST_F(ButtonTest, APressDuringTheReleaseTakesOverTheAnimation) {
    Press();
    Frames(6);
    Release();
    Frame();
    Press();
    EXPECT_TRUE(button->pointDownAnimating());
    EXPECT_FALSE(button->pointUpAnimating());
    Frames(8);
    EXPECT_EQ(buttonNode.localScale(), Scaled(1.2f));
    button->InactiveGO();  // held, not releasing: hidden at once
    EXPECT_FALSE(buttonNode.activeSelf());
}

TEST(UIButtonFields, AreAuthoredAndACopyStartsWithNoListeners) {
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    engine::ComponentRegistry registry;
    registry.Register<UIButton>();
    // The path given here comes back in the error messages checked below.
    engine::LoadContext context(registry, nullptr, "Scene/Main.json");
    auto node = engine::LoadNode(
        nlohmann::json::parse(R"({"scale": [2, 2], "components": [{"type": "UIButton",
        "SoundOnOff": false, "aniType": "None", "easeType": "Linear", "scaleUp": 1.5, "time": 0.3}]})"),
        context);
    auto& button = node->RequireComponent<UIButton>();
    EXPECT_FALSE(button.SoundOnOff);
    EXPECT_EQ(button.aniType, UIButton::AniType::None);
    EXPECT_EQ(button.easeType, engine::Ease::Linear);
    EXPECT_FLOAT_EQ(button.scaleUp, 1.5f);
    EXPECT_FLOAT_EQ(button.time, 0.3f);
    button.onClick().AddListener(Callback([] {}));
    // Cloning carries over the authored fields but not the listener added above. The default scale
    // comes from the node's own scale, where the two authored numbers leave z at 1.
    engine::Node& copy = scene.Add(node->Clone());
    auto& copied = copy.RequireComponent<UIButton>();
    EXPECT_TRUE(copied.onClick().action().empty());
    EXPECT_EQ(copied.aniType, UIButton::AniType::None);
    EXPECT_EQ(copied.defaultScale(), (engine::Vec3{2, 2, 1}));

    // One entry has an unknown ease name, the other a number where a name is expected. Both must
    // throw an error that gives the file and the position of the component.
    for (const char* bad : {R"({"type": "UIButton", "easeType": "Bouncy"})",
                            R"({"type": "UIButton", "aniType": 3})"}) {
        const auto json = nlohmann::json::parse(std::string(R"({"components": [)") + bad + "]}");
        try {
            engine::LoadNode(json, context);
            ADD_FAILURE() << bad;
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("Scene/Main.json at /components/0/"),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
