// Start-up to the first drawn frame, goal 300 ms. StartToFirstFrame: the engine alone (SDL, the
// window and renderer, the fonts, the sound device, the logo screen's scene file and its art, one
// frame presented). GameStartToFirstFrame: the whole game for a new player, from the services to
// the main scene's first frame, including quitting, which saves the player record.
// Without a display it runs on SDL's dummy video driver; under xvfb-run -a it takes the GPU path.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RegisterEngineComponents.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameApp.h"

namespace {

void UseDummyVideoWithoutDisplay() {
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// One whole start: everything is made inside the timed loop and torn down after it.
void StartToFirstFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    const bool audio = state.range(0) != 0;
    for (auto _ : state) {
        engine::Log log(engine::Log::Options{.file = {}, .toStderr = false, .capture = false});
        engine::Resources resources({TARVOLIN_ASSET_DIR});
        engine::ComponentRegistry registry;
        engine::RegisterEngineComponents(registry);
        engine::RegisterAnimationComponents(registry);
        engine::SdlBackend backend(
            {.hidden = true, .audio = audio, .resources = &resources, .log = &log});
        engine::Runtime runtime;
        runtime.resources = &resources;
        runtime.audio = &backend.audio();
        engine::Scene scene(runtime);
        engine::TemplateStore templates(resources, registry);
        engine::LoadContext context(registry, &resources, "startup");
        scene.Add(engine::LoadNode(
            nlohmann::json::parse(
                R"({"name": "MainCamera", "components": [{"type": "Camera", "background": "#1B2433"}]})"),
            context));
        engine::Node& canvas = scene.Add(engine::LoadNode(
            nlohmann::json::parse(R"({"name": "MainCanvas", "components": [{"type": "Canvas"}]})"),
            context));
        scene.Instantiate(templates.Load("Scene/LogoView"), &canvas);
        backend.PollEvents(runtime.input);
        scene.Step(1 / 40.0f);
        backend.BeginFrame();
        scene.Draw(*backend.renderer());
        backend.Present();
        benchmark::DoNotOptimize(backend.stats().drawCalls);
        state.SetLabel(backend.rendererName());
    }
}

std::filesystem::path FreshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvolin-start-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void GameStartToFirstFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    const bool audio = state.range(0) != 0;
    std::string renderer;
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = FreshFolder();
        // The command line's defaults, as a player starting the game gets them.
        const tarvolin::GameOptions options = tarvolin::ParseGameOptions(
            {"--data-dir", data.string(), "--seed", "1", "--frames", "1"});
        state.ResumeTiming();
        const int status =
            tarvolin::RunGame(options, [&](const engine::Resources& resources, engine::Log& log) {
                auto backend = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Options{
                    .hidden = true, .audio = audio, .resources = &resources, .log = &log});
                renderer = backend->rendererName();
                return backend;
            });
        state.PauseTiming();
        if (status != 0) state.SkipWithError("the game did not start");
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        state.ResumeTiming();
    }
    state.SetLabel(renderer);
}

BENCHMARK(StartToFirstFrame)
    ->ArgName("audio")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(GameStartToFirstFrame)
    ->ArgName("audio")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
