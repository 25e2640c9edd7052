// Frame cost of 500 sprites over 5 pictures and 30 labels whose text changes every frame, drawn
// through the engine (scene walk, Image and Text components, atlas and label caches, batched
// geometry) and, in the same run, by two plain SDL2 programs: one drawing all 500 sprites from one
// texture (the limit when nothing is wasted: the engine should stay within 1.5 times it) and one
// drawing the 5 textures naively, one copy each (the engine should be at least 3 times faster).
// Without a display it runs on SDL's dummy video driver.
//
//   build/bench/bench_draw_frame            (or under xvfb-run -a for the GPU path)
#include <benchmark/benchmark.h>
#include <stdlib.h>

// The plain SDL2 side of the comparison needs SDL itself; the engine side goes through the
// backend like the game does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RegisterEngineComponents.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

// The goal case; the benchmarks also run each half alone and an empty frame, to show where time
// goes.
constexpr int kSprites = 500;
constexpr int kLabels = 30;
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr float kScale = kWindowWidth / 720.0f;  // canvas pixels to window pixels
constexpr int kFontSize = 28;
const std::array<const char*, 5> kArt = {"Art/HeroBullet/0_0", "Art/HeroBullet/1_0",
                                         "Art/HeroBullet/2_0", "Art/Item/0", "Art/Effect/touch"};

// Where each sprite goes; the same for both sides.
struct Placement {
    float x, y;      // world, canvas centre at 0, 0
    float rotation;  // degrees; one in ten is turned
    int art;
};

std::vector<Placement> Placements(long count) {
    std::vector<Placement> placements;
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < count; ++i) {
        const float x = next() * 640 - 320, y = next() * 1200 - 600;
        placements.push_back(
            {x, y, i % 10 == 0 ? next() * 360 : 0.0f, i % static_cast<int>(kArt.size())});
    }
    return placements;
}

std::string LabelText(int label, long frame) {
    return "강철 " + std::to_string(frame * 37 + label);
}

void UseDummyVideoWithoutDisplay() {
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
}

void EngineFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    engine::Log log(engine::Log::Options{.file = {}, .toStderr = false, .capture = false});
    engine::Resources resources({TARVOLIN_ASSET_DIR});
    engine::SdlBackend backend({.width = kWindowWidth,
                                .height = kWindowHeight,
                                .hidden = true,
                                .audio = false,
                                .resources = &resources,
                                .log = &log});
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    scene.root()
        .CreateChild("MainCamera")
        .AddComponent<engine::Camera>()
        .SetBackgroundColor({0.1f, 0.14f, 0.2f, 1});
    engine::Node& canvas = scene.root().CreateChild("MainCanvas");
    const long labelCount = state.range(1);
    for (const auto& p : Placements(state.range(0))) {
        engine::Node& node = canvas.CreateChild("Sprite");
        node.SetLocalPosition({p.x, p.y, 0});
        node.SetLocalRotation(p.rotation);
        node.rect().size = {48, 48};
        node.AddComponent<engine::Image>().SetSprite(kArt[static_cast<size_t>(p.art)]);
    }
    std::vector<engine::Text*> labels;
    for (int i = 0; i < labelCount; ++i) {
        engine::Node& node = canvas.CreateChild("Label");
        node.SetLocalPosition({0, 600.0f - i * 40.0f, 0});
        node.rect().size = {300, 40};
        labels.push_back(&node.AddComponent<engine::Text>());
        labels.back()->SetColor(engine::Color::White());
    }
    long frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < labelCount; ++i)
            labels[static_cast<size_t>(i)]->SetText(LabelText(i, frame));
        backend.BeginFrame();
        scene.Draw(*backend.renderer());
        backend.Present();
        ++frame;
    }
    state.SetLabel(backend.rendererName());
    const engine::RenderStats stats = backend.stats();
    state.counters["screens/frame"] =
        stats.pixelsLastFrame / (static_cast<double>(kWindowWidth) * kWindowHeight);
    state.counters["batches/frame"] =
        frame > 0 ? static_cast<double>(stats.batches) / static_cast<double>(frame) : 0.0;
    state.counters["textRenders/frame"] =
        frame > 0 ? static_cast<double>(backend.stats().textRenders) / static_cast<double>(frame)
                  : 0.0;
}

// The same picture drawn with SDL2 calls only: textures made once, labels rendered every frame.
class PlainSdl {
public:
    // `pictures`: how many of the art files the sprites share, 1 or all of them.
    PlainSdl(long sprites, long labels, int pictures) : labels_(labels) {
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
        // The engine filters scaled sprites; so must the comparison.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWindowWidth, kWindowHeight, SDL_WINDOW_HIDDEN);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        engine::Resources resources({TARVOLIN_ASSET_DIR});
        for (const char* art : kArt) {
            SDL_Surface* surface = IMG_Load(resources.Require(art, {".svg"}).string().c_str());
            textures_.push_back(SDL_CreateTextureFromSurface(renderer_, surface));
            SDL_FreeSurface(surface);
        }
        const auto fonts = engine::FontFiles::Find(engine::FontFiles::DefaultFolders());
        font_ = TTF_OpenFont(fonts.regular.string().c_str(),
                             static_cast<int>(std::lround(kFontSize * kScale)));
        for (const auto& p : Placements(sprites)) {
            const float cx = (p.x + 360) * kScale, cy = (640 - p.y) * kScale, side = 48 * kScale;
            sprites_.push_back(
                {{cx - side / 2, cy - side / 2, side, side}, -p.rotation, p.art % pictures});
        }
    }
    ~PlainSdl() {
        TTF_CloseFont(font_);
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_Quit();
    }
    PlainSdl(const PlainSdl&) = delete;
    PlainSdl& operator=(const PlainSdl&) = delete;

    void Frame(long frame) {
        SDL_SetRenderDrawColor(renderer_, 26, 36, 51, 255);
        SDL_RenderClear(renderer_);
        for (const auto& s : sprites_) {
            SDL_Texture* t = textures_[static_cast<size_t>(s.art)];
            if (s.angle == 0)
                SDL_RenderCopyF(renderer_, t, nullptr, &s.dst);
            else
                SDL_RenderCopyExF(renderer_, t, nullptr, &s.dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < labels_; ++i) {
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font_, LabelText(i, frame).c_str(), {255, 255, 255, 255});
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
            const SDL_FRect dst{(360 - surface->w / kScale / 2) * kScale, (40 + i * 40.0f) * kScale,
                                static_cast<float>(surface->w), static_cast<float>(surface->h)};
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(surface);
        }
        SDL_RenderPresent(renderer_);
    }
    std::string rendererName() const {
        SDL_RendererInfo info;
        return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
    }

private:
    struct Sprite {
        SDL_FRect dst;
        double angle;
        int art;
    };
    long labels_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* font_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<Sprite> sprites_;
};

void PlainSdlFiveTexturesNaive(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    PlainSdl plain(state.range(0), state.range(1), static_cast<int>(kArt.size()));
    long frame = 0;
    for (auto _ : state) plain.Frame(frame++);
    state.SetLabel(plain.rendererName());
}

void PlainSdlOneTexture(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    PlainSdl plain(state.range(0), state.range(1), 1);
    long frame = 0;
    for (auto _ : state) plain.Frame(frame++);
    state.SetLabel(plain.rendererName());
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "labels"});
    b->Args({kSprites, kLabels})->Args({kSprites, 0})->Args({0, kLabels})->Args({0, 0});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(EngineFrame)->Apply(Cases);
BENCHMARK(PlainSdlOneTexture)->Apply(Cases);
BENCHMARK(PlainSdlFiveTexturesNaive)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
