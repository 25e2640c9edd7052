#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PointerSceneFixture.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"

using engine::Node;
using engine::ScrollView;
using engine::Vec2;
using enginetest::Journal;

namespace {

struct ScrollViewTest : enginetest::PointerSceneFixture {
    // A 600x200 list at the world origin whose left-anchored content holds 20 rows of 100 (2000
    // wide, so x runs from 0 to -1400). Every row is a picture; row 1 is also a button.
    ScrollView& AddList(const std::string& fields = "", float scale = 1) {
        // The text of fields is spliced in right after the type, so it has to begin with a comma,
        // as in `, "inertia": false`.
        Node& list = Add(R"({"name": "List", "size": [600, 200],
            "components": [{"type": "ScrollView")" +
                         fields + R"(}],
            "children": [{"name": "Viewport", "size": [600, 200], "components": [{"type": "RectMask"}],
              "children": [{"name": "Content", "size": [2000, 200], "pivot": [0, 0.5],
                            "anchor": [0, 0.5]}]}]})");
        list.SetLocalScale({scale, scale, 1});
        Node& content = list.Find({"Viewport", "Content"});
        for (int i = 0; i < 20; ++i) {
            Node& row = content.CreateChild("Row" + std::to_string(i));
            row.rect() = {{100, 200}, {0, 0.5f}, {0, 0.5f}};
            // Row i starts 100 * i from the content's left edge, so its centre is at 100 * i + 50
            // in the content's units.
            row.SetLocalPosition({100.0f * i, 0, 0});
            row.AddComponent<engine::Image>();
        }
        Button(content.Find("Row1"));
        Frame();
        list_ = &list.RequireComponent<ScrollView>();
        return *list_;
    }
    // The row's centre in world units as it is now. It moves with the content, so a test that
    // needs the place of the press later saves it before dragging.
    Vec2 Row(int i) const {
        return list_->content().Find("Row" + std::to_string(i)).WorldRect().Center();
    }
    // In the content's own units, so under a list scaled by 2 it changes by half the world
    // distance.
    float X() const { return list_->contentOffset().x; }
    // The content's x over the next `frames` frames.
    std::vector<float> Track(int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            Frame();
            xs.push_back(X());
        }
        return xs;
    }
    // Runs a frame after the release, so the first step of a glide or spring is already in the
    // offset when this returns.
    void Release(Vec2 at, int pointer = 0) {
        Push(Type::Up, at, pointer);
        Frame();
    }

    // Points into the scene, which owns the list. It dangles once the list is destroyed, until
    // AddList sets it again.
    ScrollView* list_ = nullptr;
    static constexpr Vec2 kInside{0, 0};  // a point on the list, whatever row is under it
};

TEST_F(ScrollViewTest, ATapClicksARowAndADragMovesTheContentWithTheFinger) {
    struct Case {
        int pointer;
        float scale;  // of the whole list: a drag moves the content in its own units
    } cases[] = {{0, 1}, {1, 1}, {0, 2}};
    for (const auto& c : cases) {
        AddList("", c.scale);
        journal->clear();
        Push(Type::Down, Row(1), c.pointer);
        Push(Type::Up, Row(1), c.pointer);
        Frame();
        EXPECT_EQ(Count("Row1.Click"), 1) << "a tap clicks the row";
        EXPECT_EQ(X(), 0);

        const Vec2 from = Row(1);
        DragBy(from, {-20, 0}, 2, c.pointer);
        // Two moves of -20 make -40 in world units, which is -20 in the content's units at scale
        // 2.
        EXPECT_FLOAT_EQ(X(), -40 / c.scale) << "pointer " << c.pointer << ", scale " << c.scale;
        Release(from + Vec2{-40, 0}, c.pointer);
        EXPECT_EQ(Count("Row1.Click"), 1) << "a drag is no click";
        // One of the two is from the tap above. The other came from the drag, without a click.
        EXPECT_EQ(Count("Row1.Up"), 2) << "the row's press ended when the drag began";

        // A press on a plain picture is the list's too.
        list_->StopMovement();
        // The release above may have left the content gliding. Stopping it first makes the next
        // drag start from a fixed offset.
        const float before = X();
        DragBy(Row(4), {-25, 0}, 2, c.pointer);
        EXPECT_FLOAT_EQ(X(), before - 50 / c.scale);
        // Row(4) has followed the finger, so its centre is now where the last move was.
        Release(Row(4), c.pointer);
        // Takes the list away so that the next case's list doesn't share the same place with it.
        f.scene.DestroyImmediate(list_->node());
    }
}

TEST_F(ScrollViewTest, APanelUnderTheListsNodeButOutsideItsViewportKeepsItsPresses) {
    ScrollView& list = AddList();
    Node& panel = list.node().CreateChild("Panel");
    panel.rect().size = {200, 100};
    // Moves the panel below the 200 high list, so its presses don't land on the viewport.
    panel.SetLocalPosition({0, -200, 0});
    Button(panel);
    Frame();
    const Vec2 at = panel.WorldRect().Center();
    DragBy(at, {-20, 0}, 2);
    EXPECT_EQ(X(), 0) << "a drag that starts on the panel does not move the list";
    Release(at + Vec2{-40, 0});
    // Drops whatever the drag wrote, so that the count below is of the tap alone.
    journal->clear();
    Push(Type::Down, at);
    Push(Type::Up, at);
    Frame();
    EXPECT_EQ(Count("Panel.Click"), 1);
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowingDownUntilItStopsAndATouchCatchesIt) {
    AddList();
    DragBy(kInside, {-30, 0}, 5);
    Release(kInside);
    // The finger moved -30 every 0.025 seconds, or -1200 a second. The bound of -500 leaves room
    // for smoothing and for the slowdown in the frame of the release.
    EXPECT_LT(list_->velocity().x, -500);
    const float released = X();
    const std::vector<float> xs = Track(240);
    // lastStep starts far below any real step, so the first one passes. Steps are negative and
    // must climb towards 0, which is what slowing down means here.
    float last = released, lastStep = -1e9f;
    for (float x : xs) {
        const float step = x - last;
        ASSERT_LE(step, 0) << "it glides one way";
        ASSERT_GE(step, lastStep) << "and slows down";
        last = x;
        lastStep = step;
    }
    EXPECT_LT(xs.back(), released - 200);
    EXPECT_EQ(list_->velocity().x, 0);
    // Not just slow: five more frames leave the offset exactly the same.
    EXPECT_EQ(Track(5).back(), xs.back()) << "stopped";

    // A press on a gliding list stops it at once.
    DragBy(kInside, {-30, 0}, 5);
    Release(kInside);
    // Lets it glide for a few frames, so that the press below catches a moving list and not one
    // just let go.
    Frame(3);
    ASSERT_LT(list_->velocity().x, -500);
    Push(Type::Down, kInside);
    Frame();
    const float caught = X();
    EXPECT_EQ(list_->velocity().x, 0);
    EXPECT_EQ(Track(10).back(), caught);
    Release(kInside);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsWhereItIsReleased) {
    AddList(R"(, "inertia": false)");
    DragBy(kInside, {-30, 0}, 5);
    Release(kInside);
    // Five moves of -30. The release was sent at the press point, not at the last move, and must
    // not pull the content back.
    EXPECT_FLOAT_EQ(X(), -150);
    EXPECT_EQ(Track(20).back(), -150);
}

TEST_F(ScrollViewTest, PastAnEndTheContentSpringsBackExactlyToItWithinASecondAndNoFurther) {
    struct Case {
        const char* what;
        float startAt;              // content x before the drag
        // Finger positions are measured from the press and are not steps: {40, 80} means 40 and
        // then 40 more.
        std::vector<float> finger;  // x of the finger from the press, one move a frame
        float end;                  // the end it must come back to
    } cases[] = {
        {"pulled past the start", 0, {40, 80, 120, 160, 200}, 0},
        {"pulled past the end", -1400, {-40, -80, -120, -160, -200}, -1400},
        // Let go while moving fast towards the end: the spring must not carry it through.
        {"thrown back at the start", 0, {200, 400, 600, 800, 600, 400, 200, 100, 20}, 0},
        {"flung into the start", -400, {30, 60, 90, 120, 150}, 0},
        {"flung into the end", -1000, {-30, -60, -90, -120, -150}, -1400},
    };
    for (const auto& c : cases) {
        AddList();
        list_->SetContentOffset({c.startAt, 0});
        Push(Type::Down, kInside);
        Frame();
        for (float x : c.finger) {
            Push(Type::Move, kInside + Vec2{x, 0});
            Frame();
        }
        // Flips the sign at the far end so that one set of checks serves both. At x = -1430,
        // (-1430 + 1400) * -1 = 30 beyond the end.
        const float side = c.end == 0 ? 1 : -1;  // past the start is x > 0, past the end x < -1400
        float previous = (X() - c.end) * side;
        // A drag that already pulled the content past the end counts at once. A fling gets there
        // later, and until then the loop below skips its checks.
        bool wentPast = previous > 0, comingBack = false;
        Release(kInside);
        int framesPast = 0, framesToEnd = -1;
        for (int frame = 0; frame <= 60; ++frame) {
            if (frame > 0) Frame();                   // frame 0: the one that let go
            const float past = (X() - c.end) * side;  // how far beyond the end
            if (past > 0) wentPast = true;
            if (!wentPast) continue;  // a fling still on its way to the end
            ASSERT_GE(past, 0) << c.what << ": never back past the end into the list, frame "
                               << frame;
            // The content may first move further out with the speed it had. Only from its first
            // step back must the distance never grow again.
            if (past < previous) comingBack = true;
            if (comingBack) {
                ASSERT_LE(past, previous) << c.what << ": it comes straight back, frame " << frame;
            }
            if (past > 0) ++framesPast;
            // Set once, at the first frame exactly on the end. It counts only frames spent beyond
            // it, so a fling's way there isn't charged to the spring; -1 means it never arrived.
            if (past == 0 && framesToEnd < 0) framesToEnd = framesPast;
            previous = past;
        }
        EXPECT_TRUE(wentPast) << c.what;
        // An exact comparison: the spring has to land on the end and not merely come close.
        EXPECT_EQ(X(), c.end) << c.what;
        EXPECT_EQ(list_->velocity().x, 0) << c.what;
        EXPECT_GE(framesToEnd, 0) << c.what;
        // At 0.025 seconds a frame this allows at most 40 frames.
        EXPECT_LE(framesToEnd * kDt, 1.0f)
            << c.what << ": back after " << framesToEnd << " frames past the end";
        EXPECT_FLOAT_EQ(list_->normalizedPosition().x, c.end == 0 ? 0 : 1) << c.what;
        f.scene.DestroyImmediate(list_->node());
    }
}

TEST_F(ScrollViewTest, PullingPastAnEndIsDampedAndFollowsTheFingerAgainInside) {
    AddList();
    const Vec2 from = Row(2);
    DragBy(from, {100, 0}, 1);
    const float first = X();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 55) << "past the start the content moves at most 0.55 of the pull";
    Push(Type::Move, from + Vec2{200, 0});
    Frame();
    EXPECT_GT(X(), first);
    // The second 100 of pull must move the content less than the first 100 did.
    EXPECT_LT(X() - first, first) << "and less for every further pixel";
    Push(Type::Move, from + Vec2{-100, 0});
    Frame();
    // The finger is now 100 left of the press. The offset follows from that distance, so nothing
    // of the damped pull is left in it.
    EXPECT_FLOAT_EQ(X(), -100) << "back inside, it follows 1:1";
    Release(from + Vec2{-100, 0});

    // A drag that catches the list springing back past its end goes on from where it is.
    DragBy(from, {150, 0}, 2);
    Release(from + Vec2{300, 0});
    Push(Type::Down, from);
    Frame();
    const float caught = X();
    // Makes sure the list was caught while still well past its start; otherwise the checks below
    // would say nothing about damping.
    ASSERT_GT(caught, 20);
    Push(Type::Move, from + Vec2{12, 0});
    Frame();
    // The new drag starts from the offset as it stands. Damping that offset a second time would
    // make the content jump back under the finger.
    EXPECT_GE(X(), caught);
    EXPECT_LT(X(), caught + 12);
    Release(from);
}

TEST_F(ScrollViewTest, TheRangeFollowsTheContentSizeWhenItChanges) {
    AddList(R"(, "inertia": false)");
    Node& content = list_->content();

    content.rect().size.x = 300;  // narrower than the 600 wide view: it rests at the start
    DragBy(Row(1), {-50, 0}, 2);
    EXPECT_LT(X(), 0);
    // The pull is -100 in all, and 0.55 of it is -55.
    EXPECT_GT(X(), -55) << "a list that fits resists both ways";
    Release(Row(1));
    // Only the passing of 40 frames, one second, matters here; the offsets are not used.
    Track(40);
    EXPECT_EQ(X(), 0);

    content.rect().size.x = 3000;  // now the end is at 600 - 3000
    list_->SetContentOffset({-2400, 0});
    // The new end is a resting place: if the range were still the old one, the spring would pull
    // the content away from it.
    EXPECT_EQ(Track(40).back(), -2400);
    EXPECT_FLOAT_EQ(list_->normalizedPosition().x, 1);
}

TEST_F(ScrollViewTest, ASecondFingerOnTheListLeavesTheFirstFingersDrag) {
    AddList();
    const Vec2 from = Row(3);
    DragBy(from, {-30, 0}, 2, 1);
    EXPECT_FLOAT_EQ(X(), -60);
    journal->clear();
    // The second finger's whole press and the first finger's next move are queued for one frame,
    // so they are handled interleaved.
    Push(Type::Down, Row(1), 2);
    Push(Type::Move, Row(1) + Vec2{-100, 0}, 2);
    Push(Type::Move, from + Vec2{-90, 0}, 1);
    Push(Type::Up, Row(1) + Vec2{-100, 0}, 2);
    Frame();
    EXPECT_FLOAT_EQ(X(), -90);
    // The second finger's release must not end a drag that belongs to the first.
    EXPECT_TRUE(list_->dragging());
    EXPECT_EQ(Count("Row1.Click"), 0);
    Release(from + Vec2{-90, 0}, 1);
    EXPECT_FALSE(list_->dragging());
}

TEST_F(ScrollViewTest, AListHiddenMidDragStopsAndIgnoresTheRestOfThatDrag) {
    AddList();
    const Vec2 from = Row(3);
    DragBy(from, {-30, 0}, 2);
    ASSERT_TRUE(list_->dragging());
    list_->node().SetActive(false);
    // Checked before another frame runs: hiding the list ends the drag at once.
    EXPECT_FALSE(list_->dragging());
    Push(Type::Move, from + Vec2{-200, 0});
    Frame();
    list_->node().SetActive(true);
    // The finger is still down when the list is shown again, but its drag is over, so this move
    // and the release do nothing.
    Push(Type::Move, from + Vec2{-300, 0});
    Frame();
    Release(from + Vec2{-300, 0});
    // Inertia is on for this list, so an unchanged offset also shows that the drag's speed was
    // dropped.
    EXPECT_FLOAT_EQ(Track(10).back(), -60);

    // The next drag moves it again.
    DragBy(Row(3), {-20, 0}, 1);
    EXPECT_FLOAT_EQ(X(), -80);
}

TEST_F(ScrollViewTest, AuthoredPathsAndAxesPickWhatMovesAndHow) {
    // The content sits below the viewport's child "Holder", top-anchored: y runs from 0 to 600.
    Add(R"({"name": "Column", "size": [200, 400], "components": [{"type": "ScrollView",
        "viewport": "Frame/View", "content": "Holder/Items", "horizontal": false, "vertical": true,
        "inertia": false, "elasticity": 0.2}],
        "children": [{"name": "Frame", "size": [200, 400], "children": [
          {"name": "View", "size": [200, 400], "components": [{"type": "RectMask"}], "children": [
            {"name": "Holder", "size": [200, 400], "children": [
              {"name": "Items", "size": [200, 1000], "pivot": [0.5, 1], "anchor": [0.5, 1],
               "components": [{"type": "Image"}]}]}]}]}]})");
    auto& column = f.scene.Find("Column").RequireComponent<ScrollView>();
    // The content path is looked up from the viewport, not from the list's own node.
    EXPECT_EQ(&column.content(),
              &f.scene.Find("Column").Find({"Frame", "View", "Holder", "Items"}));
    DragBy({0, 0}, {15, 20}, 2);
    // The finger moved by {30, 40}; the x part is dropped because horizontal is off.
    EXPECT_EQ(column.contentOffset(), (Vec2{0, 40})) << "it moves up and down only";
    // The range is the content's height less the view's: 1000 - 400 = 600.
    EXPECT_FLOAT_EQ(column.normalizedPosition().y, 40.0f / 600);
    Push(Type::Move, {30, -60});
    Frame();
    // The finger is 60 past the press on the other side, so an undamped offset would be -60; at
    // most 0.55 of it, -33, may show.
    EXPECT_GT(column.contentOffset().y, -60 * 0.55f) << "past the top it is damped";
    EXPECT_LT(column.contentOffset().y, 0);
    Release({30, -60});
    // The spring works although inertia is off: that setting stops the glide, not the return to an
    // end.
    Frame(60);
    EXPECT_EQ(column.contentOffset(), (Vec2{0, 0}));
}

// A mouse wheel and a touchpad's swipes move a horizontal list, each notch a share of the view,
// both ways of the wheel; never past its ends, and not when the mouse is elsewhere.
TEST_F(ScrollViewTest, TheWheelAndTheTouchpadMoveAHorizontalListWithinItsEnds) {
    AddList();
    auto wheel = [&](Vec2 world, Vec2 steps) {
        f.runtime.input.PushWheel({f.scene.WorldToScreen(world), steps});
        Frame();
    };
    const struct {
        const char* what;
        Vec2 at, steps;
        float x;  // the content's x afterwards
    } cases[] = {
        {"turned down: on along the list", kInside, {0, -1}, -90},
        {"swiped right: on along the list", kInside, {1, 0}, -180},
        {"half a notch from a touchpad", kInside, {0, -0.5f}, -225},
        {"turned up: back", kInside, {0, 2}, -45},
        {"back past the start", kInside, {0, 5}, 0},
        {"over the page above the list", {0, 400}, {0, -3}, 0},
        {"on past the end", kInside, {0, -40}, -1400},
    };
    for (const auto& c : cases) {
        wheel(c.at, c.steps);
        EXPECT_FLOAT_EQ(X(), c.x) << c.what;
    }
    Frame(60);
    EXPECT_FLOAT_EQ(X(), -1400) << "a wheeled list stays where the wheel put it";
}

TEST_F(ScrollViewTest, AuthorsMistakesStopTheLoadNamingThePlace) {
    // This mistake is caught while the JSON is loaded. The cases below load and fail only when the
    // list looks for its nodes.
    const std::string bad = f.LoadError(
        R"({"name": "List", "components": [{"type": "ScrollView", "decelerationRate": 2}]})");
    EXPECT_NE(bad.find("decelerationRate"), std::string::npos) << bad;

    struct Case {
        const char* json;
        const char* named;
    } cases[] = {
        {R"({"name": "List", "components": [{"type": "ScrollView", "viewport": "Frame/View"}],
            "children": [{"name": "Frame"}]})",
         "List/Frame/View"},
        {R"({"name": "List", "components": [{"type": "ScrollView"}], "children": [{"name": "Viewport"}]})",
         "List/Viewport"},
    };
    for (const auto& c : cases) {
        try {
            Add(c.json);
            // Records the failure and carries on, where FAIL would return and skip the remaining
            // case.
            ADD_FAILURE() << "expected a SceneError naming " << c.named;
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
