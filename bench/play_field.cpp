// A busy play field stepped headless: every look at its top level, all eight support weapons at
// level 50, automatic fire at its fastest with both speed items on, taps at the filter's limit,
// thirty and more floating numbers and item flyers in the air. Beside it the field of a record
// in the middle of the game, tapped as a player taps. Reports the median and the 99th
// percentile of one frame's update and how many heap allocations a warm frame makes.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/components/Text.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/play/PlayController.h"
#include "game/play/PlayStage.h"
#include "game/state/UserData.h"

// Every heap allocation of the program passes through here, so a frame's count is exact. The
// pairs below stay matched (malloc with free); the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {
// Big number arithmetic allocates through its own hooks; they are counted the same way.
void* CountedGmpAlloc(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
void* CountedGmpRealloc(void* p, std::size_t, std::size_t size) {
    ++allocations;
    return std::realloc(p, size);
}
void GmpFree(void* p, std::size_t) { std::free(p); }
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 40;

// A sound device that accepts everything and plays nothing, so the fire sounds take their path.
class SilentAudio final : public engine::Audio {
public:
    bool available() const override { return true; }
    int LoadClip(const std::filesystem::path&) override { return ++clips_; }
    int Play(int, float, float, int, int, float) override { return ++voices_; }
    void StopVoice(int) override {}
    void StopClip(int) override {}
    void StopAll() override {}
    bool PlayMusic(const std::filesystem::path&, float, bool) override { return true; }
    void SetMusicPaused(bool) override {}
    void StopMusic() override {}
    void SetDevicePaused(bool) override {}

private:
    int clips_ = 0, voices_ = 0;
};

// What a frame of the busy field does besides the field's own timers.
struct Workload {
    // Frames from one tap to the next (0: none): 3 is 13 a second, just above the filter's 0.075 s.
    int tapEvery = 3;
    bool drops = true;  // an item drop every 10 frames on top of the table's chance
    bool speedItems = true;
    bool supportWeapons = true;
    bool automaticFire = true;
    bool drawn = false;  // also drawn and presented in a hidden window, as the game does
    // A stored-record export under tests/saves that the field starts from instead of the top
    // levels; its support weapons and automatic fire are the record's own.
    const char* save = nullptr;
    double hoursIn = 0;  // the scene's clock starts this far into a run
};

// Every value of a stored-record export, as the records tool's import stores them.
engine::Preferences::Entries ExportedValues(const char* save) {
    // The asset folder sits at the top of the source tree, beside the tests.
    const std::filesystem::path file = std::filesystem::path(TARVOLIN_ASSET_DIR).parent_path() /
                                       "tests" / "saves" / (std::string(save) + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    engine::Preferences::Entries values;
    for (const auto& [key, value] : nlohmann::json::parse(in).at("values").items()) {
        if (value.is_string())
            values.emplace_back(key, value.get<std::string>());
        else if (value.is_number_integer())
            values.emplace_back(key, value.get<int>());
        else
            throw std::runtime_error(file.string() + ": \"" + key +
                                     "\" is neither text nor a number");
    }
    return values;
}

class BusyField {
public:
    explicit BusyField(Workload load)
        : stage_({.seed = 99,
                  .record = LevelOf(load),
                  .log = {.file = {}, .toStderr = false, .capture = false},
                  .backend = load.drawn ? tarvolin::PlayStage::BackendMaker(
                                              [this](const engine::Resources& r, engine::Log& l) {
                                                  return OpenWindow(r, l);
                                              })
                                        : nullptr,
                  .audio = &audio_}),
          load_(load) {
        // The record is in the store before the game first reads it.
        if (load_.save && !stage_.preferences().WriteAll(ExportedValues(load_.save)))
            throw std::runtime_error("the store refused the record");
        stage_.scene().StartClockAt(load_.hoursIn * 3600);
        stage_.OpenGameView();
        tarvolin::PlayController& controller = stage_.controller();
        if (load_.speedItems) {
            // They stay on for the whole run; the screen's cool-down is not used here.
            controller.UseItem(1);
            controller.UseItem(2);
        }
        if (!load_.automaticFire) controller.autoFireInterval = 0;
    }

    void Frame() {
        ++frame_;
        if (load_.tapEvery > 0 && frame_ % load_.tapEvery == 0)
            stage_.Tap({330.f + static_cast<float>(frame_ % 9) * 8,
                        620.f + static_cast<float>(frame_ % 5) * 20});
        if (load_.drops && frame_ % 10 == 0) stage_.controller().SteelSheetItemEffect();
        stage_.Frame(kFrame);
    }

    std::string rendererName() const { return window_ ? window_->rendererName() : "headless"; }
    // Pixels the last drawn frame wrote, in window screens (0 headless), and its sprite and label
    // draws so far.
    double ScreensPerFrame() const {
        return window_ ? window_->stats().pixelsLastFrame / (540.0 * 960.0) : 0;
    }
    long Draws() const { return window_ ? window_->stats().drawCalls : 0; }
    long Frames() const { return frame_; }

    tarvolin::PlayController& controller() const { return stage_.controller(); }
    size_t NodesUnder(const engine::Node& n) const {
        size_t count = 1;
        for (const auto& c : n.children()) count += NodesUnder(*c);
        return count;
    }
    size_t Nodes() { return NodesUnder(stage_.scene().root()); }

    // A hash of what the field holds after the run: every node's place, size, turn, rectangle,
    // whether it is on and the text it shows, and the player's steel. Two builds that step the
    // field alike print the same digest.
    std::string Digest() {
        std::uint64_t hash = 14695981039346656037ull;
        const auto mix = [&hash](const void* bytes, std::size_t size) {
            for (std::size_t i = 0; i < size; ++i) {
                hash ^= static_cast<const unsigned char*>(bytes)[i];
                hash *= 1099511628211ull;
            }
        };
        const auto walk = [&mix](const auto& self, const engine::Node& n) -> void {
            const engine::Vec3 position = n.localPosition(), scale = n.localScale();
            const float turn = n.localRotation();
            const engine::Vec2 pivot = n.rect().pivot, size = n.rect().size;
            const bool active = n.activeSelf();
            mix(n.name().data(), n.name().size());
            mix(&position, sizeof position);
            mix(&scale, sizeof scale);
            mix(&turn, sizeof turn);
            mix(&pivot, sizeof pivot);
            mix(&size, sizeof size);
            mix(&active, sizeof active);
            if (const auto* text = n.GetComponent<engine::Text>())
                mix(text->text().data(), text->text().size());
            for (const auto& c : n.children()) self(self, *c);
        };
        walk(walk, stage_.scene().root());
        const std::string steel = stage_.record().steel.ToString();
        mix(steel.data(), steel.size());
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        return hex;
    }

private:
    // A stored record keeps its own levels; else every look is at the top.
    static tarvolin::PlayStage::RecordLevel LevelOf(const Workload& load) {
        if (load.save) return {};
        constexpr int kTop = tarvolin::PlayStage::kTopLevel;
        return {.looks = kTop, .supportWeapons = load.supportWeapons ? kTop : 0};
    }

    std::unique_ptr<engine::Backend> OpenWindow(const engine::Resources& resources,
                                                engine::Log& log) {
        // Without a display (a plain CI shell) SDL's dummy driver draws in software.
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto window = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Options{
            .hidden = true, .audio = false, .resources = &resources, .log = &log});
        window_ = window.get();
        return window;
    }

    SilentAudio audio_;                     // made first, gone last: the stage plays on it
    engine::SdlBackend* window_ = nullptr;  // owned by the stage
    tarvolin::PlayStage stage_;
    Workload load_;
    long frame_ = 0;
};

void RunField(benchmark::State& state, Workload load) {
    mp_set_memory_functions(CountedGmpAlloc, CountedGmpRealloc, GmpFree);
    BusyField field(load);
    for (int i = 0; i < 40 * 30; ++i) field.Frame();  // 30 s: every pool reaches its working size

    std::vector<double> micros;
    std::vector<std::size_t> allocs;
    micros.reserve(1 << 20);
    allocs.reserve(1 << 20);
    for (auto _ : state) {
        const std::size_t before = allocations;
        const auto start = std::chrono::steady_clock::now();
        field.Frame();
        const auto end = std::chrono::steady_clock::now();
        const std::size_t made = allocations - before;
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            allocs.push_back(made);
        }
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))];
    };
    std::size_t total = 0, framesWithAllocs = 0, most = 0;
    for (std::size_t a : allocs) {
        total += a;
        framesWithAllocs += a > 0;
        most = std::max(most, a);
    }
    size_t texts = field.controller().effectTextList.size();
    size_t flyers = 0;
    for (const auto& pool : field.controller().itemFlyerPools) flyers += pool.size();
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["allocs_per_frame"] = allocs.empty() ? 0 : double(total) / allocs.size();
    state.counters["frames_allocating_pct"] =
        allocs.empty() ? 0 : 100.0 * framesWithAllocs / allocs.size();
    state.counters["max_allocs_frame"] = double(most);
    state.counters["text_pool"] = double(texts);
    state.counters["flyer_pool"] = double(flyers);
    state.counters["numbers_in_air"] = double(field.controller().numbersInAir());
    state.counters["nodes"] = double(field.Nodes());
    state.counters["screens/frame"] = field.ScreensPerFrame();
    state.counters["draws/frame"] =
        field.Frames() > 0 ? double(field.Draws()) / double(field.Frames()) : 0.0;
    state.SetLabel(field.rendererName() + " digest " + field.Digest());
}

void BM_BusyPlayField(benchmark::State& state) { RunField(state, Workload{}); }
BENCHMARK(BM_BusyPlayField)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The busy field of a game left running for 1,000 hours: its clocks read far times, and a frame
// must cost what it costs at the start.
void BM_BusyPlayFieldAThousandHoursIn(benchmark::State& state) {
    RunField(state, Workload{.hoursIn = 1000});
}
BENCHMARK(BM_BusyPlayFieldAThousandHoursIn)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The same looks with nothing fired: the animators, the timers and the periodic save only.
void BM_IdleField(benchmark::State& state) {
    RunField(
        state,
        Workload{.tapEvery = 0, .drops = false, .supportWeapons = false, .automaticFire = false});
}
BENCHMARK(BM_IdleField)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The field of a record in the middle of the game (tests/saves/midgame.json), tapped five times a
// second as a player taps, with the record's own support weapons and automatic fire and no items.
void BM_MidgameField(benchmark::State& state) {
    RunField(state,
             Workload{.tapEvery = 8, .drops = false, .speedItems = false, .save = "midgame"});
}
BENCHMARK(BM_MidgameField)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The busy field updated, drawn and presented in a window: the whole cost of a game frame.
void BM_BusyPlayFieldDrawn(benchmark::State& state) { RunField(state, Workload{.drawn = true}); }
BENCHMARK(BM_BusyPlayFieldDrawn)->Unit(benchmark::kMicrosecond)->Iterations(800);

}  // namespace

BENCHMARK_MAIN();
