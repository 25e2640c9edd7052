// Frame cost of a scrolling list while the player drags it: a 720 wide scroll view whose masked
// viewport holds 60 rows of a picture and three labels, dragged across by one pointer move a
// frame, let go to glide, and dragged again. As in the game, only the rows in view and one more
// on each side are active. A frame is the scene step (input, the list's update) and the drawing.
// With a display it draws through SDL (xvfb-run -a build/bench/bench_scroll_view); without one it
// draws into the recording renderer. The counters give the median, the 99th percentile and the
// worst frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/RectMask.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kRows = 60;
constexpr float kRowWidth = 240, kRowHeight = 360;
constexpr float kViewWidth = 720;
constexpr float kDt = 0.025f;     // the game's 40 frames a second
constexpr int kDragMoves = 25;    // moves of one drag, one a frame
constexpr float kMoveStep = 20;   // reference pixels a move
constexpr int kGlideFrames = 15;  // frames between letting go and the next press
constexpr int kCycle = kDragMoves + 2 + kGlideFrames;

// Where frames are drawn: SDL in a hidden window when there is a display, else a recorder.
class Output {
public:
    Output() {
        if (getenv("DISPLAY") || getenv("WAYLAND_DISPLAY")) {
            sdl_ = std::make_unique<engine::SdlBackend>(
                engine::SdlBackend::Options{.width = 540,
                                            .height = 960,
                                            .hidden = true,
                                            .audio = false,
                                            .resources = &resources_,
                                            .log = &log_});
        } else {
            recorder_.SetResources(&resources_);
        }
    }
    void Draw(engine::Scene& scene) {
        if (sdl_) {
            sdl_->BeginFrame();
            scene.Draw(*sdl_->renderer());
            sdl_->Present();
        } else {
            recorder_.ClearDraws();
            scene.Draw(recorder_);
        }
    }
    std::string name() const { return sdl_ ? "sdl " + sdl_->rendererName() : "headless"; }

private:
    engine::Log log_{engine::Log::Options{.file = {}, .toStderr = false, .capture = false}};
    engine::Resources resources_{{TARVOLIN_ASSET_DIR}};
    std::unique_ptr<engine::SdlBackend> sdl_;
    engine::RecordingRenderer recorder_;
};

engine::Text& AddLabel(engine::Node& row, const char* name, float y, std::string text) {
    engine::Node& node = row.CreateChild(name);
    node.SetLocalPosition({0, y, 0});
    node.rect().size = {kRowWidth - 20, 40};
    auto& label = node.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetColor(engine::Color::White());
    return label;
}

// The list under `canvas`; returns its scroll view.
engine::ScrollView& BuildList(engine::Node& canvas) {
    engine::Node& list = canvas.CreateChild("ScrollView0");
    list.rect().size = {kViewWidth, kRowHeight};
    engine::Node& viewport = list.CreateChild("Viewport");
    viewport.rect().size = {kViewWidth, kRowHeight};
    viewport.AddComponent<engine::RectMask>();
    engine::Node& content = viewport.CreateChild("Content");
    content.rect() = {{kRowWidth * kRows, kRowHeight}, {0, 0.5f}, {0, 0.5f}};
    for (int i = 0; i < kRows; ++i) {
        engine::Node& row = content.CreateChild("idx : " + std::to_string(i));
        row.rect() = {{kRowWidth, kRowHeight}, {0, 0.5f}, {0, 0.5f}};
        row.SetLocalPosition({kRowWidth * static_cast<float>(i), 0, 0});
        row.AddComponent<engine::Image>().SetSprite("Art/UI/button_blue");
        engine::Node& picture = row.CreateChild("Picture");
        picture.SetLocalPosition({0, 40, 0});
        picture.rect().size = {160, 160};
        picture.AddComponent<engine::Image>().SetSprite("Art/HeroCostume/" +
                                                        std::to_string(i % 10));
        AddLabel(row, "TextName", -70, "코스튬 " + std::to_string(i + 1));
        AddLabel(row, "TextLevel", -110, "Lv." + std::to_string(i % 7 + 1));
        AddLabel(row, "TextPrice", -150, std::to_string(1000 * (i + 1)) + " 강철");
    }
    list.AddComponent<engine::ScrollView>();
    return list.RequireComponent<engine::ScrollView>();
}

// Keeps the rows in view and one on each side active, switching only those that change.
class RowWindow {
public:
    explicit RowWindow(engine::Node& content) : content_(content) {
        for (int i = 0; i < kRows; ++i) content_.Child(static_cast<size_t>(i))->SetActive(false);
    }
    void Follow(float contentX) {
        const int first =
            std::clamp(static_cast<int>(std::floor(-contentX / kRowWidth)) - 1, 0, kRows - 1);
        const int last = std::min(kRows - 1, first + static_cast<int>(kViewWidth / kRowWidth) + 2);
        for (int i = std::min(first, first_); i <= std::max(last, last_); ++i)
            if (i >= 0) content_.Child(static_cast<size_t>(i))->SetActive(i >= first && i <= last);
        first_ = first;
        last_ = last;
    }

private:
    engine::Node& content_;
    int first_ = 0, last_ = -1;
};

// One frame of the drag script: a press, moves one way, a release, a glide; the way turns at
// either end of the list.
class DragScript {
public:
    void Push(engine::Runtime& runtime, const engine::ScrollView& list) {
        using Type = engine::PointerEvent::Type;
        const int step = frame_++ % kCycle;
        if (step == 0) {
            const float at = list.normalizedPosition().x;
            if (at > 0.95f) direction_ = 1;
            if (at < 0.05f) direction_ = -1;
            x_ = 360 - direction_ * kMoveStep * kDragMoves / 2;
            runtime.input.PushPointer({Type::Down, 1, {x_, 640}});
        } else if (step <= kDragMoves) {
            x_ += direction_ * kMoveStep;
            runtime.input.PushPointer({Type::Move, 1, {x_, 640}});
        } else if (step == kDragMoves + 1) {
            runtime.input.PushPointer({Type::Up, 1, {x_, 640}});
        }
    }

private:
    long frame_ = 0;
    float direction_ = -1;  // the finger's way along x: left moves on along the list
    float x_ = 360;
};

void ScrollFrame(benchmark::State& state) {
    Output output;
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    scene.root()
        .CreateChild("MainCamera")
        .AddComponent<engine::Camera>()
        .SetBackgroundColor({0.1f, 0.14f, 0.2f, 1});
    engine::Node& canvas = scene.root().CreateChild("MainCanvas");
    canvas.rect().size = {720, 1280};
    engine::ScrollView& list = BuildList(canvas);
    RowWindow window(list.content());
    DragScript script;
    auto frame = [&] {
        script.Push(runtime, list);
        scene.Step(kDt);
        window.Follow(list.contentOffset().x);
        output.Draw(scene);
        scene.EndFrame();
    };
    // Two trips along the list first, so every label and picture has been rendered once.
    for (int i = 0; i < 80 * kCycle; ++i) frame();

    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["worst_ms"] = milliseconds.back();
    state.SetLabel(output.name());
}

BENCHMARK(ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
