/*
 * Pushes pointer events into a scene and checks who receives presses, clicks and drags, and how
 * rectangle masks limit both drawing and hits. In the drag tests a DragProbe sits on a list while
 * a button sits on the row inside it. Both report to one shared journal, so the order of its
 * entries shows a press passing from the button to the list. The tests push events, run a Frame
 * and then compare the journal or the probe's totals. Clips are read back from the recorded draws.
 */
#include <gtest/gtest.h>

#include <optional>

#include "PointerSceneFixture.h"
#include "engine/components/RectMask.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using enginetest::Journal;

namespace {

// Writes the drag calls it gets to the journal as "<node>.Begin", ".Drag", ".End" and
// ".PressInside", and keeps the deltas and the press position it was given.
class DragProbe : public engine::Behaviour<DragProbe>, public engine::DragHandler {
public:
    static constexpr const char* kTypeName = "DragProbe";
    explicit DragProbe(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    void OnPressInside(Vec2) override { Log("PressInside"); }
    void OnBeginDrag(Vec2 pressPosition) override {
        Log("Begin");
        pressedAt = pressPosition;
    }
    void OnDrag(Vec2, Vec2 delta) override {
        Log("Drag");
        // Summing the deltas lets a test compare the total with the distance from the press,
        // however many OnDrag calls it arrived in.
        moved = moved + delta;
    }
    void OnEndDrag(Vec2) override { Log("End"); }

    // Stays at -1, -1 until the first OnBeginDrag, then holds the position given by the latest
    // one.
    Vec2 pressedAt{-1, -1};
    Vec2 moved{0, 0};  // the deltas added up

private:
    void Log(const char* call) { journal_->push_back(node().name() + "." + call); }
    std::shared_ptr<Journal> journal_;
};

struct DragInputTest : enginetest::PointerSceneFixture {
    // A 400x100 list at the world origin holding a 100x100 button at its centre.
    DragProbe& AddList(const char* name, Vec2 at) {
        Node& list = f.scene.Add(std::make_unique<Node>(name));
        list.SetLocalPosition({at.x, at.y, 0});
        list.rect().size = {400, 100};
        // The row is named after its list, so the button of "Top" shows up in the journal as
        // "TopRow". The button is on the child and the drag handler on the parent, so a press on
        // the row concerns both.
        Node& row = list.CreateChild(std::string(name) + "Row");
        row.rect().size = {100, 100};
        Button(row);
        // The node owns the probe, so the returned reference is good only until the list is
        // destroyed.
        return list.AddComponent<DragProbe>(journal);
    }
};

// Finds the first draw whose local origin lands exactly on the given world point. An empty result
// means the draw had no clip; when no draw matches, the failure is recorded here, so a check for
// "not clipped" cannot pass just because the node was missing.
std::optional<Rect> ClipOf(const engine::RecordingRenderer& renderer, const Vec2& origin) {
    for (const auto& draw : renderer.draws())
        if (draw.world.Apply({0, 0}) == origin) return draw.clip;
    ADD_FAILURE() << "nothing was drawn at " << origin.x << ", " << origin.y;
    return std::nullopt;
}

void ExpectRect(const std::optional<Rect>& clip, Rect expected, const char* what) {
    // A failed ASSERT returns from this helper only, which keeps the lines below from reading an
    // empty clip while the calling test carries on.
    ASSERT_TRUE(clip.has_value()) << what;
    EXPECT_FLOAT_EQ(clip->x, expected.x) << what;
    EXPECT_FLOAT_EQ(clip->y, expected.y) << what;
    EXPECT_FLOAT_EQ(clip->w, expected.w) << what;
    EXPECT_FLOAT_EQ(clip->h, expected.h) << what;
}

TEST_F(DragInputTest, AMaskClipsItsWholeSubtreeAndMasksInsideMasksIntersect) {
    // The nodes are told apart by where they are drawn: HalfOut at 150, 0 because Row adds no
    // offset, and Deep at 100, 10 because it sits at the origin of Inner.
    Node& mask = Add(R"({"name": "Mask", "size": [200, 100], "components": [
        {"type": "RectMask"}, {"type": "Image"}], "children": [
          {"name": "Row", "children": [
            {"name": "HalfOut", "position": [150, 0], "size": [100, 50], "components": [{"type": "Image"}]}]},
          {"name": "Inner", "position": [100, 10], "size": [100, 100], "components": [{"type": "RectMask"}],
           "children": [{"name": "Deep", "size": [40, 40], "components": [{"type": "Image"}]}]},
          {"name": "Away", "position": [400, 0], "size": [100, 100], "components": [{"type": "RectMask"}],
           "children": [{"name": "Unseen", "size": [40, 40], "components": [{"type": "Image"}]}]}]})");
    Add(R"({"name": "After", "position": [5, 5], "size": [10, 10], "components": [{"type": "Image"}]})");
    Frame();
    // Rectangles start at their lowest corner, so a 200x100 mask centred on the origin starts at
    // -100, -50.
    const Rect outer{-100, -50, 200, 100};
    ExpectRect(ClipOf(drawn(), {0, 0}), outer, "the mask's own picture");
    ExpectRect(ClipOf(drawn(), {150, 0}), outer, "a grandchild partly outside");
    // Inner alone spans x 50 to 150 and y -40 to 60. Cut by the outer mask, which ends at x 100
    // and y 50, it leaves 50 by 90 starting at 50, -40.
    ExpectRect(ClipOf(drawn(), {100, 10}), {50, -40, 50, 90}, "inside the inner mask");
    EXPECT_FALSE(ClipOf(drawn(), {5, 5}).has_value()) << "a node after the mask is not clipped";
    // The four are Mask, HalfOut, Deep and After. Away spans x 350 to 450, which has nothing in
    // common with the outer mask, so Unseen is left out.
    EXPECT_EQ(drawn().draws().size(), 4u) << "a mask wholly outside its mask draws nothing";

    mask.RequireComponent<engine::RectMask>().SetEnabled(false);
    Frame();
    EXPECT_FALSE(ClipOf(drawn(), {150, 0}).has_value()) << "a mask switched off clips nothing";
}

TEST_F(DragInputTest, APressOutsideAMaskReachesNothingInsideIt) {
    // Covers both press points, so a press that the mask keeps from the inner button has somewhere
    // else to land.
    Button(Add(R"({"name": "Below", "size": [720, 1280]})"));
    // The mask spans x -100 to 100; the button inside it x 40 to 140.
    Node& mask = Add(R"({"name": "Mask", "size": [200, 100], "components": [{"type": "RectMask"}],
        "children": [{"name": "Button", "position": [90, 0], "size": [100, 50]}]})");
    Button(mask.Find("Button"));
    struct Case {
        float x;
        // Both presses fall within the button's own 40 to 140. Only x 60 is also within the mask,
        // so x 120 goes through to Below.
        std::string target;
    } cases[] = {{60, "Button"}, {120, "Below"}};
    for (const auto& c : cases) {
        journal->clear();
        Push(Type::Down, {c.x, 0});
        Push(Type::Up, {c.x, 0});
        Frame();
        EXPECT_EQ(PointerCalls(),
                  (Journal{c.target + ".Down", c.target + ".Up", c.target + ".Click"}))
            << "press at x " << c.x;
    }
}

TEST_F(DragInputTest, ATapClicksAndAMovePastTheThresholdBecomesADragInstead) {
    DragProbe& list = AddList("List", {0, 0});
    Frame();
    // Moving by 8 stays a tap. Moving by 40 goes 20 in each of two frames: the row gets its Up
    // before the list gets Begin, and no Click follows.
    struct Case {
        float move;
        Journal expected;
    } cases[] = {
        {8, {"ListRow.Down", "List.PressInside", "ListRow.Up", "ListRow.Click"}},
        {40,
         {"ListRow.Down", "List.PressInside", "ListRow.Up", "List.Begin", "List.Drag", "List.Drag",
          "List.End"}},
    };
    for (const auto& c : cases) {
        journal->clear();
        // One probe serves both cases, so its total has to start again from zero.
        list.moved = {0, 0};
        Push(Type::Down, {0, 0});
        Push(Type::Move, {-c.move / 2, 0});
        Frame();
        Push(Type::Move, {-c.move, 0});
        Push(Type::Up, {-c.move, 0});
        Frame();
        EXPECT_EQ(PointerCalls(), c.expected) << "moved by " << c.move;
        if (c.move > 10) {
            // The first delta includes the distance covered before the drag began; otherwise the
            // total would fall short of the full 40.
            EXPECT_EQ(list.moved, (Vec2{-c.move, 0})) << "the drag counts from the press";
            // OnBeginDrag is given the place of the press in screen coordinates, not the point
            // where the move turned into a drag.
            EXPECT_EQ(list.pressedAt, f.scene.WorldToScreen({0, 0}));
        }
    }
}

TEST_F(DragInputTest, WithoutADragHandlerAMovedPressStillClicksWhereItIsReleased) {
    Node& button = Add(R"({"name": "Button", "size": [200, 200]})");
    Button(button);
    // The button spans x -100 to 100, so the release at 60 is still on it although the pointer
    // moved further than the 40 that starts a drag on a list.
    Push(Type::Down, {0, 0});
    Push(Type::Move, {60, 0});
    Push(Type::Up, {60, 0});
    Frame();
    EXPECT_EQ(PointerCalls(), (Journal{"Button.Down", "Button.Up", "Button.Click"}));
}

TEST_F(DragInputTest, EachPointerDragsOnItsOwnAndASecondFingerCannotTakeABusyList) {
    DragProbe& top = AddList("Top", {0, 300});
    DragProbe& bottom = AddList("Bottom", {0, -300});
    Frame();
    // The mouse drags the top list and a finger the bottom one, at the same time.
    Push(Type::Down, {0, 300}, 0);
    Push(Type::Down, {0, -300}, 1);
    Push(Type::Move, {30, 300}, 0);
    Push(Type::Move, {0, -250}, 1);
    Frame();
    EXPECT_EQ(top.moved, (Vec2{30, 0}));
    EXPECT_EQ(bottom.moved, (Vec2{0, 50}));

    // A second finger on the top list: its press ends when it moves, and the list stays with
    // the mouse.
    journal->clear();
    // Pointer 2 presses the row and then moves 80, enough for a drag, but gets only the row's Up
    // because pointer 0 holds the list.
    Push(Type::Down, {0, 300}, 2);
    Push(Type::Move, {-80, 300}, 2);
    Push(Type::Move, {40, 300}, 0);
    Push(Type::Up, {-80, 300}, 2);
    Frame();
    EXPECT_EQ(PointerCalls(), (Journal{"TopRow.Down", "Top.PressInside", "TopRow.Up", "Top.Drag"}));
    // The mouse went from x 30 to 40, adding 10 to the earlier 30. Had the finger's move of -80
    // been counted, the total would show it.
    EXPECT_EQ(top.moved, (Vec2{40, 0}));
    Push(Type::Up, {40, 300}, 0);
    Push(Type::Up, {0, -250}, 1);
    Frame();
    EXPECT_EQ(Count("Top.End"), 1);
    EXPECT_EQ(Count("Bottom.End"), 1);
    // The journal was cleared after both drags began, so these counts cover the second finger's
    // press and the three releases.
    EXPECT_EQ(Count("TopRow.Click") + Count("BottomRow.Click"), 0);
}

TEST_F(DragInputTest, AHandlerHiddenOrDestroyedMidDragGetsNothingMore) {
    enum class Loss { Hidden, Disabled, Destroyed };
    for (Loss loss : {Loss::Hidden, Loss::Disabled, Loss::Destroyed}) {
        journal->clear();
        DragProbe& list = AddList("List", {0, 0});
        Node& node = list.node();
        DragBy({0, 0}, {-20, 0}, 2);
        ASSERT_EQ(Count("List.Begin"), 1);
        // The row's press already ended when the drag began, so after this snapshot neither the
        // row nor the list may add an entry, not even an End.
        const Journal before = PointerCalls();
        switch (loss) {
            case Loss::Hidden:
                node.SetActive(false);
                // A frame passes while the list is hidden, and showing it again must not resume
                // the drag.
                Frame();
                node.SetActive(true);
                break;
            case Loss::Disabled:
                // No frame runs between the two calls, so the scene cannot learn of this loss by
                // looking at the enabled flag once a frame.
                list.SetEnabled(false);
                list.SetEnabled(true);
                break;
            case Loss::Destroyed:
                f.scene.Destroy(node);
                // Destroy takes effect at the end of a frame, so this one completes it; `node` and
                // `list` must not be used afterwards.
                Frame();
                break;
        }
        Push(Type::Move, {-80, 0});
        Frame();
        Push(Type::Up, {-80, 0});
        Frame();
        EXPECT_EQ(PointerCalls(), before) << "loss " << static_cast<int>(loss);
        // The other two cases leave the list in the scene, where it would stand in the way of the
        // next pass's list at the same place.
        if (loss != Loss::Destroyed) f.scene.DestroyImmediate(node);
    }
}

}  // namespace
