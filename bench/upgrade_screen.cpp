// The upgrade screen in the real game, drawn in a hidden window: opening it on the longest list
// and dragging a finger through that list to its end and back, one frame at a time, reporting
// the worst and the median frame (events, update, drawing, presenting); and one purchase from
// the hero bullet panel with everything it sets off (spending, the crafted look, the stored
// record, the popup, the row, the play field's new bullet power).
// Without a display it runs on SDL's dummy video driver; under xvfb-run -a it takes the GPU path.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Node.h"
#include "game/GameApp.h"
#include "game/GameSession.h"
#include "game/data/GameData.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"

namespace {

constexpr float kFrame = 1.0f / 40;

std::filesystem::path FreshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvolin-upgrade-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// A returning player's game in a hidden window, on the game screen, with a saved store.
class Game {
public:
    Game() : folder_(FreshFolder()), preferences_(folder_) {
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        options_ = tarvolin::ParseGameOptions({"--seed", "3"});
        backend_ = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Options{
            .hidden = true, .audio = false, .resources = nullptr, .log = &log_});
        Start();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        session_.reset();
        Start();
        for (int i = 0; i < 80; ++i) Frame();  // the logo goes, the field plays
    }
    ~Game() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // One whole frame; returns its cost in seconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        session_->Frame(kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Push(engine::PointerEvent::Type type, engine::Vec2 at) {
        session_->runtime().input.PushPointer({type, 1, at});
    }
    std::string rendererName() const { return backend_->rendererName(); }

private:
    void Start() {
        session_ = std::make_unique<tarvolin::GameSession>(options_, *backend_, preferences_, log_);
        session_->Boot();
    }

    std::filesystem::path folder_;
    engine::SqlitePreferences preferences_;
    engine::Log log_{engine::Log::Options{.file = {}, .toStderr = false, .capture = false}};
    tarvolin::GameOptions options_;
    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<tarvolin::GameSession> session_;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void OpenAndDragTheLongestList(benchmark::State& state) {
    Game game;
    auto& view = *tarvolin::ViewManager::instance().upgradeView;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        view.Open();
        view.OnTap(0);  // the bullet list has the most rows
        frames.push_back(game.Frame());
        // A finger presses in the middle of the list and sweeps left 40 px a frame until the
        // end, then back, then lets go.
        engine::Vec2 at{600, 700};
        game.Push(engine::PointerEvent::Type::Down, at);
        frames.push_back(game.Frame());
        const int sweep = static_cast<int>(tarvolin::GameData::heroBulletList.size()) * 8;
        for (int i = 0; i < sweep; ++i) {
            at.x += i < sweep / 2 ? -40.f : 40.f;
            if (at.x < 40) at.x = 680;  // lift and press again at the right, as a thumb does
            if (at.x > 680) at.x = 40;
            game.Push(engine::PointerEvent::Type::Move, at);
            frames.push_back(game.Frame());
        }
        game.Push(engine::PointerEvent::Type::Up, at);
        for (int i = 0; i < 40; ++i) frames.push_back(game.Frame());  // inertia settles
        view.Close();
        frames.push_back(game.Frame());
    }
    state.counters["worst_ms"] = Percentile(frames, 1.0) * 1e3;
    // Which frame of the last round was the worst: 0 is the opening frame.
    state.counters["worst_frame"] =
        static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin());
    state.counters["median_ms"] = Percentile(frames, 0.5) * 1e3;
    state.counters["p95_ms"] = Percentile(frames, 0.95) * 1e3;
    state.SetLabel(game.rendererName());
}
BENCHMARK(OpenAndDragTheLongestList)->Unit(benchmark::kMillisecond)->Iterations(3);

void PurchaseWithFieldReload(benchmark::State& state) {
    Game game;
    auto& view = *tarvolin::ViewManager::instance().upgradeView;
    auto& record = tarvolin::DataManager::instance().userData();
    view.Open();
    for (auto _ : state) {
        state.PauseTiming();
        if (record.IsHeroMaxBullet()) {
            record.heroBulletLevel = 0;
            record.heroBulletInventory.assign(1, 0);
        }
        record.AddSteel(tarvolin::BigInteger("1000000000000000000000000000000"), false);
        state.ResumeTiming();
        view.OnHeroUpgrade();
        state.PauseTiming();
        view.OnBulltCostumeResultPopupClose();
        game.Frame();  // the closed popup's preview goes at the end of a frame
        state.ResumeTiming();
    }
    state.SetLabel("spend, craft, store (SQLite), popup, row, field");
}
BENCHMARK(PurchaseWithFieldReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
