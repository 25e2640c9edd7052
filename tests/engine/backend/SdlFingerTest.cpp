// Fingers and the wheel through SDL itself: its renderer maps touch events into the viewport as
// they are queued, so these go through SDL_PushEvent and the backend's own polling, on windows
// whose shape leaves bars on either axis.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "SdlTestSupport.h"
#include "engine/backend/Input.h"
#include "engine/backend/sdl/Letterbox.h"

namespace {

using engine::Letterbox;
using engine::PointerEvent;
using engine::Vec2;

constexpr Vec2 kReference{720, 1280};

class SdlFingerTest : public SdlFixture {
protected:
    // A finger pressed where canvas point `canvas` shows in a window of `window` points, the way
    // a touch screen reports it: normalised to the window.
    void PushFingerDown(SDL_FingerID finger, Vec2 canvas, Vec2 window) {
        const Vec2 at = Letterbox::Fit(window, kReference).CanvasToWindow(canvas);
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = at.x / window.x;
        e.tfinger.y = at.y / window.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::vector<PointerEvent> Poll() {
        engine::Input input;
        EXPECT_TRUE(backend->PollEvents(input));
        std::vector<PointerEvent> events;
        input.TakePointerEvents(events);
        return events;
    }
};

TEST_F(SdlFingerTest, AFingerPressesTheCanvasPointUnderItOnEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    // Portrait with bars above and below, landscape, square, very tall, and the canvas's own.
    const Shape shapes[] = {{390, 844}, {844, 390}, {600, 600}, {300, 1000}, {360, 640}};
    const Vec2 points[] = {{360, 640}, {40, 60}, {690, 1230}, {100, 1200}};
    SDL_FingerID finger = 10;
    for (const Shape& shape : shapes) {
        backend->SetWindowSize(shape.width, shape.height);
        const Vec2 window{static_cast<float>(shape.width), static_cast<float>(shape.height)};
        Poll();  // the resize's own events
        for (int drawn = 0; drawn < 2; ++drawn) {
            // Before any frame at this size, and between two drawn frames.
            for (const Vec2& point : points) {
                PushFingerDown(++finger, point, window);
                const std::vector<PointerEvent> events = Poll();
                ASSERT_EQ(events.size(), 1u) << shape.width << "x" << shape.height;
                EXPECT_NEAR(events[0].screenPosition.x, point.x, 1.5f)
                    << shape.width << "x" << shape.height << ", drawn " << drawn;
                EXPECT_NEAR(events[0].screenPosition.y, point.y, 1.5f)
                    << shape.width << "x" << shape.height << ", drawn " << drawn;
            }
            Frame();
        }
    }
}

TEST_F(SdlFingerTest, TheWheelComesAtTheMousesCanvasPointInStepsAFlippedOneTurnedBack) {
    backend->SetWindowSize(600, 600);
    Poll();
    Frame();
    const Vec2 window{600, 600};
    const Vec2 canvas{100, 1000};
    const Vec2 at = Letterbox::Fit(window, kReference).CanvasToWindow(canvas);
    for (const bool flipped : {false, true}) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.mouseX = static_cast<Sint32>(at.x);
        e.wheel.mouseY = static_cast<Sint32>(at.y);
        e.wheel.preciseX = 0.25f;
        e.wheel.preciseY = -1;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        engine::Input input;
        ASSERT_TRUE(backend->PollEvents(input));
        std::vector<engine::WheelEvent> wheels;
        input.TakeWheelEvents(wheels);
        ASSERT_EQ(wheels.size(), 1u);
        EXPECT_NEAR(wheels[0].screenPosition.x, canvas.x, 2.5f);
        EXPECT_NEAR(wheels[0].screenPosition.y, canvas.y, 2.5f);
        const float sign = flipped ? -1.0f : 1.0f;
        EXPECT_EQ(wheels[0].steps, (Vec2{0.25f * sign, -1 * sign}));
    }
}

}  // namespace
