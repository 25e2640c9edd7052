#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace {

constexpr Uint32 kGrey = 0xFF404040;    // what the target held before the frame
constexpr Uint32 kCamera = 0xFF1B2433;  // the camera's background

struct Canvas {
    SDL_Rect viewport;
    bool clipped;
};

// Paints the camera's background into a 120x160 target through `canvas` and returns the
// target's pixel at x, y.
class BackgroundPainter {
public:
    explicit BackgroundPainter(const Canvas& canvas)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 120, 160, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl_(SDL_CreateSoftwareRenderer(surface_.get())),
          renderer_(sdl_.get(), engine::FontFiles::Find(engine::FontFiles::DefaultFolders()),
                    nullptr, {720, 1280}) {
        SDL_FillRect(surface_.get(), nullptr, kGrey);
        SDL_RenderSetViewport(sdl_.get(), &canvas.viewport);
        renderer_.BeginCanvas(
            {static_cast<float>(canvas.viewport.w), static_cast<float>(canvas.viewport.h)});
        const SDL_Rect clip{10, 10, 20, 20};
        if (canvas.clipped) SDL_RenderSetClipRect(sdl_.get(), &clip);
        renderer_.DrawBackground({0x1B / 255.f, 0x24 / 255.f, 0x33 / 255.f, 1});
        renderer_.EndCanvas();
        SDL_RenderPresent(sdl_.get());
    }

    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }

private:
    engine::sdl::SurfacePtr surface_;
    engine::sdl::RendererPtr sdl_;
    engine::SdlRenderer renderer_;
};

// A canvas that covers its target is cleared, one letterboxed into it or clipped is filled: in
// every case the camera's colour goes where the canvas is drawn and nowhere else.
TEST(SdlBackgroundTest, TheCameraPaintsTheCanvasAndNothingAroundIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Point {
        int x, y;
        Uint32 colour;
    };
    const struct {
        const char* name;
        Canvas canvas;
        std::vector<Point> points;
    } cases[] = {
        {"fills the target",
         {{0, 0, 120, 160}, false},
         {{0, 0, kCamera}, {119, 159, kCamera}, {60, 80, kCamera}}},
        {"letterboxed",
         {{15, 0, 90, 160}, false},
         {{0, 80, kGrey},
          {14, 80, kGrey},
          {15, 80, kCamera},
          {104, 80, kCamera},
          {105, 80, kGrey},
          {119, 159, kGrey}}},
        {"clipped",
         {{0, 0, 120, 160}, true},
         {{9, 9, kGrey}, {10, 10, kCamera}, {29, 29, kCamera}, {30, 30, kGrey}, {119, 159, kGrey}}},
    };
    for (const auto& c : cases) {
        const BackgroundPainter painted(c.canvas);
        for (const Point& p : c.points)
            EXPECT_EQ(painted.At(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
