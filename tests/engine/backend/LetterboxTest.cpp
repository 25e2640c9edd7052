/*
 * Checks the mapping between a window and a 720 by 1280 canvas that is scaled to fit and centred,
 * and the pointer events built on top of it. Window points count down from the top, canvas points
 * up from the bottom, so the mapping removes the bars, scales and flips y. The translator needs
 * its letterbox set first, then turns mouse and finger positions into canvas points and keeps
 * track of which pointers are down.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/PointerTranslator.h"

using engine::Letterbox;
using engine::PointerEvent;
using engine::PointerTranslator;
using engine::Vec2;

namespace {

constexpr Vec2 kReference{720, 1280};

// Window points and the canvas points under them, for windows of several shapes.
struct MappingCase {
    const char* name;
    Vec2 window;
    Vec2 windowPoint;
    Vec2 canvasPoint;
};

// For the quarter point the 540 by 960 window has a scale of 0.75: x is 135 / 0.75 = 180 and y is
// (960 - 720) / 0.75 = 320. Points in a bar are not clamped: 90 in the wide window gives 90 - 180
// = -90.
const MappingCase kMappings[] = {
    {"exact size, top left", {720, 1280}, {0, 0}, {0, 1280}},
    {"exact size, centre", {720, 1280}, {360, 640}, {360, 640}},
    {"default window, bottom right", {540, 960}, {540, 960}, {720, 0}},
    {"default window, a quarter in", {540, 960}, {135, 720}, {180, 320}},
    {"wide window: bars left and right", {1080, 1280}, {180, 0}, {0, 1280}},
    {"wide window, centre", {1080, 1280}, {540, 640}, {360, 640}},
    {"wide window, in the left bar", {1080, 1280}, {90, 640}, {-90, 640}},
    {"tall window: bars above and below", {720, 1600}, {0, 160}, {0, 1280}},
    {"tall window, bottom of the canvas", {720, 1600}, {360, 1440}, {360, 0}},
    {"landscape desktop", {1920, 1080}, {960, 540}, {360, 640}},
    {"landscape desktop, canvas top left", {1920, 1080}, {656, 0}, {0, 1280}},
};

TEST(LetterboxTest, WindowPointsMapToCanvasPointsThroughTheBars) {
    for (const auto& c : kMappings) {
        const Letterbox box = Letterbox::Fit(c.window, kReference);
        const Vec2 canvas = box.WindowToCanvas(c.windowPoint);
        // The area is rounded to whole pixels, which can move a canvas point slightly, hence the
        // tolerance of 1. The way back uses the same rounded box and so must agree far more
        // closely.
        EXPECT_NEAR(canvas.x, c.canvasPoint.x, 1.0) << c.name;
        EXPECT_NEAR(canvas.y, c.canvasPoint.y, 1.0) << c.name;
        const Vec2 back = box.CanvasToWindow(canvas);
        EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3) << c.name;
    }
}

TEST(LetterboxTest, TheCanvasKeepsItsShapeAndIsCentred) {
    // At 1920 by 1080 the width is 720 * 1080 / 1280 = 607.5, rounded to 608, and the bar is (1920
    // - 608) / 2 = 656. At 101 by 100 the width 56.25 becomes 56 and the bar 22.5 becomes 22.
    struct Case {
        Vec2 window, offset, area;
    } cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},     {{1080, 1280}, {180, 0}, {720, 1280}},
        {{720, 1600}, {0, 160}, {720, 1280}}, {{1920, 1080}, {656, 0}, {608, 1080}},
        {{101, 100}, {22, 0}, {56, 100}},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::Fit(c.window, kReference);
        EXPECT_EQ(box.offset, c.offset) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(box.areaSize, c.area) << c.window.x << "x" << c.window.y;
        EXPECT_TRUE(box.Contains(c.offset));
        // The far corner is outside: the area includes its top left edge but not its bottom right
        // one.
        EXPECT_FALSE(box.Contains(c.offset + c.area));
    }
}

TEST(PointerTranslatorTest, TheMouseIsPointerZeroAndMovesOnlyWhileHeld) {
    PointerTranslator t;
    t.SetLetterbox(Letterbox::Fit({540, 960}, kReference));
    EXPECT_FALSE(t.Mouse(PointerEvent::Type::Move, {10, 10})) << "hovering is not a drag";
    EXPECT_FALSE(t.Mouse(PointerEvent::Type::Up, {10, 10})) << "a release without a press";
    auto down = t.Mouse(PointerEvent::Type::Down, {270, 480});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointerId, 0);
    EXPECT_EQ(down->screenPosition, (Vec2{360, 640}));
    auto move = t.Mouse(PointerEvent::Type::Move, {0, 960});
    ASSERT_TRUE(move);
    EXPECT_EQ(move->screenPosition, (Vec2{0, 0}));
    EXPECT_TRUE(t.Mouse(PointerEvent::Type::Up, {0, 960}));
    EXPECT_FALSE(t.Mouse(PointerEvent::Type::Move, {5, 5}));
}

TEST(PointerTranslatorTest, FingersGetSmallIdsFromOneThatAreReusedWhenLifted) {
    using Type = PointerEvent::Type;
    PointerTranslator t;
    t.SetLetterbox(Letterbox::Fit({1080, 1280}, kReference));
    const long long a = 9001, b = -7, c = 123456789012LL;
    EXPECT_EQ(t.Finger(Type::Down, a, {0.5f, 0.5f})->pointerId, 1);
    EXPECT_EQ(t.Finger(Type::Down, b, {0.5f, 0.5f})->pointerId, 2);
    // Finger positions are fractions of the window: 1/6 of 1080 is 180, just where the left bar
    // ends, so canvas x is 0.
    auto up = t.Finger(Type::Up, a, {1.0f / 6, 0});
    ASSERT_TRUE(up);
    EXPECT_EQ(up->pointerId, 1);
    EXPECT_NEAR(up->screenPosition.x, 0, 1e-3) << "normalised touch goes through the bars as well";
    EXPECT_NEAR(up->screenPosition.y, 1280, 1e-3);
    EXPECT_EQ(t.Finger(Type::Down, c, {0.5f, 0.5f})->pointerId, 1)
        << "the lifted finger's id is free again";
    EXPECT_EQ(t.Finger(Type::Move, b, {0.5f, 0.25f})->pointerId, 2);
    EXPECT_FALSE(t.Finger(Type::Up, a, {0, 0})) << "a finger already lifted";
    // Fingers b and c remain; the refused second lift of a must not lower the count.
    EXPECT_EQ(t.fingersDown(), 2);
}

}  // namespace
