// The scene's part of drawing a frame: Scene::Draw on a renderer that does nothing, so what is
// timed is finding what to draw and calling it. Three scenes: the busy play field (nodes come
// and go every few frames), the upgrade screen on its longest list (many nodes, mostly still), and
// 2,000 still nodes of sprites and labels with a few masked panels. Reports the median and the 95th
// percentile of one Draw and the draws it makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/components/Image.h"
#include "engine/components/RectMask.h"
#include "engine/components/Text.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/GameApp.h"
#include "game/GameSession.h"
#include "game/play/PlayController.h"
#include "game/play/PlayStage.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"

namespace {

constexpr float kFrame = 1.0f / 40;

// Takes every draw and does nothing with it but count it.
class NullRenderer final : public engine::Renderer {
public:
    int LoadTexture(std::string_view, std::string_view) override { return 0; }
    engine::Vec2 TextureSize(int) const override { return {64, 64}; }
    void DrawTexture(int, const engine::Affine2&, const engine::SpriteDraw&) override { ++draws; }
    void DrawText(int& slot, const engine::Lifetime&, const engine::TextDraw&,
                  const engine::Affine2&) override {
        slot = 0;
        ++draws;
    }
    engine::Vec2 MeasureText(std::string_view text, int fontSize, bool, float) override {
        return {static_cast<float>(text.size() * fontSize) * 0.6f, fontSize * 1.2f};
    }
    void DrawBackground(engine::Color) override { ++draws; }

    long draws = 0;

protected:
    void ApplyClip(const engine::Rect*) override {}
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

// Nodes under `n`, itself included; with `shownOnly`, only those shown (the ones a walk visits).
size_t NodesUnder(const engine::Node& n, bool shownOnly) {
    if (shownOnly && !n.activeInHierarchy()) return 0;
    size_t count = 1;
    for (const auto& c : n.children()) count += NodesUnder(*c, shownOnly);
    return count;
}

// Times `draw` once per iteration after `step` (not timed) has run a frame.
template <class Step>
void TimeDraws(benchmark::State& state, engine::Scene& scene, Step&& step) {
    NullRenderer renderer;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    long drawsBefore = 0, frames = 0;
    const long buildsBefore = scene.drawList().builds();
    for (auto _ : state) {
        step();
        drawsBefore = renderer.draws;
        const auto start = std::chrono::steady_clock::now();
        scene.Draw(renderer);
        const auto end = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        state.SetIterationTime(us * 1e-6);
        if (micros.size() < micros.capacity()) micros.push_back(us);
        ++frames;
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p95_us"] = Percentile(micros, 0.95);
    state.counters["draws"] = static_cast<double>(renderer.draws - drawsBefore);
    // How often the kept list had to be made again: the frames that changed the tree.
    state.counters["builds/frame"] =
        frames > 0 ? static_cast<double>(scene.drawList().builds() - buildsBefore) / frames : 0;
    state.counters["nodes"] = static_cast<double>(NodesUnder(scene.root(), false));
    state.counters["shown_nodes"] = static_cast<double>(NodesUnder(scene.root(), true));
}

// The top-level field of the play-field benchmark: every look and support weapon at the top,
// both speed items on, a tap every third frame and an item drop every tenth.
void BM_DrawBusyField(benchmark::State& state) {
    constexpr int kTop = tarvolin::PlayStage::kTopLevel;
    tarvolin::PlayStage stage({.seed = 99,
                               .record = {.looks = kTop, .supportWeapons = kTop},
                               .log = {.file = {}, .toStderr = false, .capture = false}});
    stage.OpenGameView();
    stage.controller().UseItem(1);
    stage.controller().UseItem(2);
    long frame = 0;
    const auto step = [&] {
        ++frame;
        if (frame % 3 == 0)
            stage.Tap({330.f + static_cast<float>(frame % 9) * 8,
                       620.f + static_cast<float>(frame % 5) * 20});
        if (frame % 10 == 0) stage.controller().SteelSheetItemEffect();
        stage.Frame(kFrame);
    };
    for (int i = 0; i < 40 * 30; ++i) step();  // 30 s: the pools reach their working size
    TimeDraws(state, stage.scene(), step);
}
BENCHMARK(BM_DrawBusyField)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4000);

// The upgrade screen of the real game, headless, open on its longest list (the bullet looks),
// one frame stepped between draws.
void BM_DrawUpgradeScreen(benchmark::State& state) {
    engine::Log log({.file = {}, .toStderr = false, .capture = false});
    engine::MemoryPreferences preferences;
    engine::HeadlessBackend backend;
    const tarvolin::GameOptions options = tarvolin::ParseGameOptions({"--headless", "--seed", "3"});
    auto session = std::make_unique<tarvolin::GameSession>(options, backend, preferences, log);
    session->Boot();
    // A returning player: the tutorial is behind, so nothing covers the screen.
    tarvolin::DataManager::instance().tutoData().SetNextTutorial();
    session.reset();
    session = std::make_unique<tarvolin::GameSession>(options, backend, preferences, log);
    session->Boot();
    const auto step = [&] {
        backend.clock().Advance(kFrame);
        session->Frame(kFrame);
    };
    for (int i = 0; i < 80; ++i) step();  // the logo goes, the field plays
    auto& view = *tarvolin::ViewManager::instance().upgradeView;
    view.Open();
    view.OnTap(0);
    for (int i = 0; i < 40; ++i) step();  // the list lays out, the opening settles
    TimeDraws(state, session->scene(), step);
    session.reset();
}
BENCHMARK(BM_DrawUpgradeScreen)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4000);

// 2,000 still nodes: 40 panels, each with 24 rows (a sprite, and a label under it) and an empty
// spacer; every fourth panel is masked.
void BM_DrawStillNodes(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    engine::Node& canvas = scene.root().CreateChild("Canvas");
    canvas.rect().size = {720, 1280};
    for (int p = 0; p < 40; ++p) {
        engine::Node& panel = canvas.CreateChild("Panel" + std::to_string(p));
        panel.rect().size = {700, 600};
        panel.SetLocalPosition({0, static_cast<float>(p % 4) * 100.f - 150.f, 0});
        if (p % 4 == 0) panel.AddComponent<engine::RectMask>();
        for (int r = 0; r < 24; ++r) {
            engine::Node& row = panel.CreateChild("Row" + std::to_string(r));
            row.rect().size = {680, 40};
            row.SetLocalPosition({0, static_cast<float>(r) * 44.f - 500.f, 0});
            row.AddComponent<engine::Image>();
            engine::Node& label = row.CreateChild("Label");
            label.rect().size = {600, 36};
            label.AddComponent<engine::Text>().SetText("row " + std::to_string(r));
        }
        panel.CreateChild("Spacer");
    }
    for (int i = 0; i < 2; ++i) {
        scene.Step(kFrame);
        scene.EndFrame();
    }
    TimeDraws(state, scene, [&] {
        scene.Step(kFrame);
        scene.EndFrame();
    });
}
BENCHMARK(BM_DrawStillNodes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace

BENCHMARK_MAIN();
