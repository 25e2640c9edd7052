// A busy play field stepped headless: every look at its top level, all eight support weapons at
// level 50, automatic fire at its fastest with both speed items on, taps at the filter's limit,
// thirty and more floating numbers and item flyers in the air. Reports the median and the 99th
// percentile of one frame's update and how many heap allocations a warm frame makes.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/backend/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/components/Camera.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/state/DataManager.h"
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

private:
    int clips_ = 0, voices_ = 0;
};

// What a frame of the busy field does besides the field's own timers.
struct Workload {
    bool taps = true;   // 13 taps a second, just above the filter's 0.075 s
    bool drops = true;  // an item drop every 10 frames on top of the table's chance
    bool supportWeapons = true;
    bool automaticFire = true;
    bool drawn = false;  // also drawn and presented in a hidden window, as the game does
};

class BusyField {
public:
    explicit BusyField(Workload load)
        : resources_({TARVOLIN_ASSET_DIR, TARVOLIN_GENERATED_ASSET_DIR}),
          templates_(resources_, registry_),
          random_(99),
          load_(load) {
        tarvolin::RegisterGameComponents(registry_);
        runtime_.resources = &resources_;
        runtime_.preferences = &prefs_;
        runtime_.random = &random_;
        runtime_.clock = &clock_;
        runtime_.audio = &audio_;
        runtime_.registry = &registry_;
        runtime_.templates = &templates_;
        tarvolin::GameData::Load(resources_);
        scene_ = std::make_unique<engine::Scene>(runtime_);
        if (load_.drawn) OpenWindow();
        Build();
    }
    ~BusyField() {
        view_.reset();
        scene_.reset();
        window_.reset();
        tarvolin::GameData::Clear();
    }

    void Frame() {
        ++frame_;
        if (load_.taps && frame_ % 3 == 0) {
            const engine::Vec2 at{330.f + static_cast<float>(frame_ % 9) * 8,
                                  620.f + static_cast<float>(frame_ % 5) * 20};
            runtime_.input.PushPointer({engine::PointerEvent::Type::Down, 0, at});
            runtime_.input.PushPointer({engine::PointerEvent::Type::Up, 0, at});
        }
        if (load_.drops && frame_ % 10 == 0) controller_->SteelSheetItemEffect();
        clock_.Advance(kFrame);
        scene_->Step(kFrame);
        if (window_) {
            window_->BeginFrame();
            scene_->Draw(*window_->renderer());
            window_->Present();
        }
        scene_->EndFrame();
    }

    std::string rendererName() const {
        return window_ ? window_->rendererName() : "headless";
    }
    // Pixels the last drawn frame wrote, in window screens (0 headless), and its sprite and label
    // draws so far.
    double ScreensPerFrame() const {
        return window_ ? window_->stats().pixelsLastFrame / (540.0 * 960.0) : 0;
    }
    long Draws() const { return window_ ? window_->stats().drawCalls : 0; }
    long Frames() const { return frame_; }

    tarvolin::PlayController& controller() const { return *controller_; }
    size_t NodesUnder(const engine::Node& n) const {
        size_t count = 1;
        for (const auto& c : n.children()) count += NodesUnder(*c);
        return count;
    }
    size_t Nodes() const { return NodesUnder(scene_->root()); }

private:
    void OpenWindow() {
        // Without a display (a plain CI shell) SDL's dummy driver draws in software.
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        window_ = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Options{
            .hidden = true, .audio = false, .resources = &resources_, .log = &log_});
    }

    engine::Node& LoadUnder(engine::Node& parent, const std::string& path) {
        engine::LoadContext context(registry_, &resources_, path + ".json");
        return scene_->Add(engine::LoadNode(resources_.LoadJson(path), context), &parent);
    }

    void Build() {
        engine::Node& camera = scene_->root().CreateChild("MainCamera");
        camera.AddComponent<engine::Camera>();
        engine::Node& canvas = scene_->root().CreateChild("MainCanvas");
        canvas.rect().size = {720, 1280};
        LoadUnder(canvas, "Scene/PlayView");
        engine::Node& hud = LoadUnder(canvas, "Scene/GameView");

        auto& record = tarvolin::DataManager::instance().userData();
        const auto top = [](size_t rows) { return static_cast<int32_t>(rows) - 1; };
        record.heroBulletLevel = record.heroEquippedBulletCostume =
            top(tarvolin::GameData::heroBulletList.size());
        record.heroCostumeLevel = record.heroEquippedCostume =
            top(tarvolin::GameData::heroCostumeList.size());
        record.heroWeaponLevel = record.heroEquippedWeaponCostume =
            top(tarvolin::GameData::heroWeaponList.size());
        record.steelSheetLevel = record.steelSheetEquippedCostume =
            top(tarvolin::GameData::steelSheetList.size());
        record.lastWeaponLevel = record.lastWeaponEquippedCostume =
            top(tarvolin::GameData::lastWeaponList.size());
        for (size_t i = 0; i < record.weaponLevels.size(); ++i)
            record.weaponLevels[i] =
                load_.supportWeapons ? tarvolin::GameData::weaponList[i].maxLevel : 0;

        controller_ = &scene_->root()
                           .CreateChild("PlayController")
                           .AddComponent<tarvolin::PlayController>(
                               tarvolin::PlayController::Scenery{&canvas, &hud, &camera});
        tarvolin::PlayController::instance();
        view_ = std::make_unique<tarvolin::GameView>(
            hud, tarvolin::GameView::Services{controller_, controller_});
        view_->Open();
        controller_->UseItem(1);
        controller_->UseItem(2);
        if (!load_.automaticFire) controller_->autoFireInterval = 0;
        // The speed items stay on for the whole run; the screen's cool-down is not used here.
    }

    engine::ComponentRegistry registry_;
    engine::Resources resources_;
    engine::TemplateStore templates_;
    engine::MemoryPreferences prefs_;
    engine::Random random_;
    engine::FakeClock clock_;
    SilentAudio audio_;
    engine::Runtime runtime_;
    engine::Log log_{engine::Log::Options{.file = {}, .toStderr = false, .capture = false}};
    std::unique_ptr<engine::SdlBackend> window_;  // made first, gone last: the scene draws on it
    std::unique_ptr<engine::Scene> scene_;
    tarvolin::PlayController* controller_ = nullptr;
    std::unique_ptr<tarvolin::GameView> view_;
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
    state.counters["nodes"] = double(field.Nodes());
    state.counters["screens/frame"] = field.ScreensPerFrame();
    state.counters["draws/frame"] =
        field.Frames() > 0 ? double(field.Draws()) / double(field.Frames()) : 0.0;
    state.SetLabel(field.rendererName());
}

void BM_BusyPlayField(benchmark::State& state) { RunField(state, Workload{}); }
BENCHMARK(BM_BusyPlayField)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The same looks with nothing fired: the animators, the timers and the periodic save only.
void BM_IdleField(benchmark::State& state) {
    RunField(
        state,
        Workload{.taps = false, .drops = false, .supportWeapons = false, .automaticFire = false});
}
BENCHMARK(BM_IdleField)->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The busy field updated, drawn and presented in a window: the whole cost of a game frame.
void BM_BusyPlayFieldDrawn(benchmark::State& state) {
    RunField(state, Workload{.drawn = true});
}
BENCHMARK(BM_BusyPlayFieldDrawn)->Unit(benchmark::kMicrosecond)->Iterations(800);

}  // namespace

BENCHMARK_MAIN();
