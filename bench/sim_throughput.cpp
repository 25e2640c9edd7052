// tarvolin-sim's speed in game seconds per wall second: each kind of scripted player on one core,
// from a mid-game field (an hour of play behind it), and every core at once, one simulation per
// core in its own process as the program runs them. Goals: 2,000x real time on one core, 10,000x
// for the machine's cores together.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Simulation.h"

namespace {

using tarvolin::sim::PlayerKind;
using tarvolin::sim::Simulation;

constexpr double kMidGameSeconds = 3600;
constexpr double kSpan = 60;  // game seconds a measured step plays

void OneCore(benchmark::State& state) {
    const auto kind = static_cast<PlayerKind>(state.range(0));
    Simulation simulation(kind, 1);
    simulation.Advance(kMidGameSeconds);
    double played = 0;
    for (auto _ : state) {
        simulation.Advance(kSpan);
        played += kSpan;
    }
    // "game_s_per_s" is the speed-up over real time.
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    // Wall microseconds per frame of 1/40 s: the inverse of frames (in millions) per second.
    state.counters["frame_us"] = benchmark::Counter(
        played * 40 / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(OneCore)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One process per core, each a tapper from a new player's start for `seconds` of game time.
void AllCores(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const double seconds = static_cast<double>(state.range(0));
    double played = 0;
    for (auto _ : state) {
        std::vector<pid_t> children;
        for (int c = 0; c < cores; ++c) {
            const pid_t pid = fork();
            if (pid == 0) {
                Simulation simulation(PlayerKind::Tapper, static_cast<std::uint64_t>(c + 1));
                simulation.Advance(seconds);
                _exit(0);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("a simulation failed");
        }
        played += seconds * cores;
    }
    state.counters["cores"] = cores;
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(AllCores)
    ->ArgName("game_s")
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
