#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/TouchPanel.h"

namespace {

using tarvolin::BigInteger;

class TouchFilter : public PlayTest {
protected:
    explicit TouchFilter(double clockStart = 1000.0) : PlayTest({}, clockStart) {}

    // A press with `dt` of time before it (the clock moves, then the frame sees the press).
    void PressAfter(double dt, std::initializer_list<int> fingers = {0}) {
        for (int finger : fingers)
            runtime.input.PushPointer({engine::PointerEvent::Type::Down, finger, kField});
        Frame(static_cast<float>(dt));
        for (int finger : fingers)
            runtime.input.PushPointer({engine::PointerEvent::Type::Up, finger, kField});
    }
    BigInteger touches() const { return record().touchCount; }
    tarvolin::TouchPanel& panel() const {
        return playView->Find("TouchPanel").RequireComponent<tarvolin::TouchPanel>();
    }

    static constexpr engine::Vec2 kField{360, 700};  // open sky between the hero and the sheet
};

TEST_F(TouchFilter, CountsOnlyPressesFartherApartThanTheInterval) {
    Play();
    Frame();  // the panel's first frame makes its effects
    struct Step {
        double after;
        int touchesAfterwards;
    } steps[] = {
        {0.5, 1},    // accepted
        {0.05, 1},   // 0.05 s later: ignored
        {0.03, 2},   // 0.08 s after the accepted one: accepted (measured from it, not from the
                     // ignored one)
        {0.075, 2},  // exactly the interval: the filter needs strictly more
        {0.001, 3},  // 0.076 s after the last accepted one
        {0.0, 3},    // the same instant
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.after);
        PressAfter(s.after);
        EXPECT_EQ(touches(), BigInteger(s.touchesAfterwards));
    }
}

TEST_F(TouchFilter, SeveralFingersInOneMomentAreOneTap) {
    Play();
    Frame();
    PressAfter(0.2, {1, 2});
    EXPECT_EQ(touches(), BigInteger(1));
    PressAfter(0.04, {3});
    EXPECT_EQ(touches(), BigInteger(1)) << "a second finger 0.04 s later";
    PressAfter(0.1, {1, 2, 3, 4});
    EXPECT_EQ(touches(), BigInteger(2));
    EXPECT_EQ(ShownBullets(), 2u) << "one shot per accepted tap";
}

TEST_F(TouchFilter, NoTapReachesTheControllerBeforePlay) {
    Build();
    PressAfter(0.5);
    EXPECT_EQ(touches(), BigInteger(0)) << "the field is hidden";
    playView->SetActive(true);  // shown by someone else, but not started
    Frame();
    PressAfter(0.5);
    EXPECT_EQ(touches(), BigInteger(0));
    EXPECT_FALSE(panel().prev.has_value()) << "a refused press does not start the filter";
    controller->OnTouch();  // a direct call is refused as well
    EXPECT_EQ(touches(), BigInteger(0));
    Play();
    PressAfter(0.5);
    EXPECT_EQ(touches(), BigInteger(1));
}

TEST_F(TouchFilter, TouchEffectsArePooledAtThePressAndHideAfterHalfASecond) {
    Play();
    Frame();
    ASSERT_EQ(panel().effects.size(), 10u);
    for (int i = 0; i < 30; ++i) PressAfter(0.08);
    size_t shown = 0;
    for (auto* e : panel().effects) shown += e->activeSelf();
    EXPECT_LE(shown, 7u);
    EXPECT_EQ(panel().effects.size(), 10u) << "ordinary tapping makes no new effects";
    engine::Node* last = nullptr;
    for (auto* e : panel().effects)
        if (e->activeSelf()) last = e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->WorldPosition().xy(), scene.ScreenToWorld(kField));
    Seconds(0.55);
    for (auto* e : panel().effects) EXPECT_FALSE(e->activeSelf());
}

class TouchFilterFromZero : public TouchFilter {
protected:
    TouchFilterFromZero() : TouchFilter(0.0) {}
};

TEST_F(TouchFilterFromZero, TheVeryFirstPressIsAcceptedWhateverTheClockSays) {
    Play();
    PressAfter(0.0);  // the clock still reads 0
    EXPECT_EQ(touches(), BigInteger(1));
    EXPECT_EQ(panel().prev, 0.0);
}

}  // namespace
