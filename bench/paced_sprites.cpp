// The anchor of the game's CPU figure: a plain SDL2 program that draws as many sprites as the
// busy play field (about 100, from the game's own art) into a 540x960 window at 40 frames a
// second, sleeping between frames, for ten seconds (TARVOLIN_BENCH_SECONDS overrides, so the
// quick run with the tests stays quick). Reports the process's CPU time (user and
// system) over the wall time, to set beside `tarvolin --frames 2400` timed the same way.
// With field:1 it also paints what the field paints: the field's background over the whole
// window and sprites as large as together cover the field's other drawings (0.75 of the
// window, from the drawn field benchmark's 2.75 screens a frame less the clear and the
// background), since a software GL driver spends its time on pixels, not on draw calls.
//
//   xvfb-run -a build/bench/bench_paced_sprites
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/scene/Resources.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PacedPlainSprites(benchmark::State& state) {
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int sprites = static_cast<int>(state.range(0));
    const char* override = getenv("TARVOLIN_BENCH_SECONDS");
    const double seconds = override ? atof(override) : static_cast<double>(state.range(1));
    const bool field = state.range(2) != 0;
    const float side = field ? std::sqrt(0.75f * 540 * 960 / static_cast<float>(sprites)) : 36;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("paced", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    engine::Resources resources({TARVOLIN_ASSET_DIR});
    const std::array<const char*, 5> art = {"Art/HeroBullet/0_0", "Art/HeroBullet/1_0",
                                            "Art/HeroBullet/2_0", "Art/Item/0", "Art/Effect/touch"};
    auto load = [&](const char* path) {
        SDL_Surface* surface = IMG_Load(resources.Require(path, {".svg"}).string().c_str());
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        return texture;
    };
    std::vector<SDL_Texture*> textures;
    for (const char* path : art) textures.push_back(load(path));
    SDL_Texture* background = field ? load("Art/UI/game_bg") : nullptr;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        const Uint64 start = SDL_GetPerformanceCounter();
        long frame = 0;
        for (;; ++frame) {
            const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                               static_cast<double>(frequency);
            if (now >= seconds) break;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_SetRenderDrawColor(renderer, 26, 36, 51, 255);
            SDL_RenderClear(renderer);
            if (background) SDL_RenderCopyF(renderer, background, nullptr, nullptr);
            for (int i = 0; i < sprites; ++i) {
                const float x = static_cast<float>((i * 97 + frame * 3) % 500);
                const float y = static_cast<float>((i * 53 + frame * 5) % 920);
                const SDL_FRect dst{x, y, side, side};
                SDL_RenderCopyF(renderer, textures[static_cast<size_t>(i) % textures.size()],
                                nullptr, &dst);
            }
            SDL_RenderPresent(renderer);
            const double next = static_cast<double>(frame + 1) / 40.0;
            const double after = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(frequency);
            if (next > after) SDL_Delay(static_cast<Uint32>((next - after) * 1000.0));
        }
        const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                            static_cast<double>(frequency);
        state.counters["cpu_pct"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
        state.counters["fps"] = static_cast<double>(frame) / wall;
    }
    SDL_RendererInfo info;
    state.SetLabel(SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown");
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (background) SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

BENCHMARK(PacedPlainSprites)
    ->ArgNames({"sprites", "seconds", "field"})
    ->Args({100, 10, 0})
    ->Args({100, 10, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
