// Start-up to the first drawn frame, goal 300 ms. StartToFirstFrame: the engine alone (SDL, the
// window and renderer, the fonts, the sound device, the logo screen's scene file and its art, one
// frame presented). GameStartToFirstFrame: the whole game for a new player, from the services to
// the main scene's first frame, including quitting, which saves the player record.
// GameProgramToFirstFrame: the game's own program, `tarvolin --frames 1`, from launch to exit,
// on a fresh data folder (cache:0) and again on one whose art cache a first run filled (cache:1);
// its anchor BareSdlProgramToFirstFrame is a program that only starts SDL, opens the window and
// renderer and presents one cleared frame. The goal: warm, at most 1.3 times the anchor.
// Without a display it runs on SDL's dummy video driver; under xvfb-run -a it takes the GPU path.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
                auto backend = std::make_unique<engine::SdlBackend>(
                    engine::SdlBackend::Options{.hidden = true,
                                                .audio = audio,
                                                .resources = &resources,
                                                .log = &log,
                                                .cacheFolder = data / "cache"});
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

// The test run starts each program once, only to see that it still starts.
int ProgramRuns() { return getenv("TARVOLIN_BENCH_SECONDS") ? 1 : 10; }

constexpr std::string_view kBareSdlFlag = "--bare-sdl-first-frame";

// The anchor: what any SDL2 program pays for its first frame in a window of the game's size.
int BareSdlFirstFrame() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0x1B, 0x24, 0x33, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return renderer ? 0 : 1;
}

// Runs a program to its end with its output thrown away; its exit status, or -1.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

#ifdef TARVOLIN_GAME_PROGRAM
void GameProgramToFirstFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    const bool warm = state.range(0) != 0;
    std::filesystem::path data;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm || data.empty()) {
            std::error_code ec;
            if (!data.empty()) std::filesystem::remove_all(data, ec);
            data = FreshFolder();
            // The run that fills the cache is not timed.
            if (warm) RunProgram({TARVOLIN_GAME_PROGRAM, "--frames", "1", "--data-dir", data});
        }
        state.ResumeTiming();
        const int status =
            RunProgram({TARVOLIN_GAME_PROGRAM, "--frames", "1", "--data-dir", data.string()});
        if (status != 0) state.SkipWithError("the game did not start");
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(GameProgramToFirstFrame)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(ProgramRuns());
#endif

void BareSdlProgramToFirstFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    for (auto _ : state)
        if (RunProgram({"/proc/self/exe", std::string(kBareSdlFlag)}) != 0)
            state.SkipWithError("the bare SDL2 program did not show its frame");
}
BENCHMARK(BareSdlProgramToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(ProgramRuns());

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

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kBareSdlFlag) return BareSdlFirstFrame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
