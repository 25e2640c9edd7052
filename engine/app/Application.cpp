#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>

#include "engine/backend/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Input.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// A signal can interrupt the program at almost any point, so the handler only sets this flag, and
// Step reads it before its next frame.
volatile std::sig_atomic_t signalReceived = 0;
void OnSignal(int) { signalReceived = 1; }
constexpr double kMaxFrameSeconds = 0.1;  // a stall (debugger, window drag) is not a time jump
constexpr int kMaxCatchUpSteps = 4;       // steps run without drawing after one drawn frame
}  // namespace

void Application::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
}

bool Application::SignalReceived() { return signalReceived != 0; }

void Application::RunFrame(float dt, bool takeScreenshot, const std::filesystem::path& png) {
    scene_.Step(dt);
    backend_.BeginFrame();
    const bool shot = takeScreenshot || !runtime_.screenshotRequest.empty();
    if (Renderer* renderer = backend_.renderer();
        renderer && (shot || !backend_.DrawsOnlyScreenshots()))
        scene_.Draw(*renderer);
    if (takeScreenshot && !png.empty() && !backend_.SaveScreenshot(png))
        scene_.ReportError("could not save the screenshot " + png.string());
    if (!runtime_.screenshotRequest.empty()) {
        const std::filesystem::path requested = std::move(runtime_.screenshotRequest);
        runtime_.screenshotRequest.clear();
        if (!backend_.SaveScreenshot(requested))
            scene_.ReportError("could not save the screenshot " + requested.string());
    }
    if (runtime_.clipboardRequest) {
        const std::string text = std::move(*runtime_.clipboardRequest);
        runtime_.clipboardRequest.reset();
        if (!backend_.SetClipboardText(text))
            scene_.ReportError("could not set the clipboard text");
    }
    backend_.Present();
    scene_.EndFrame();
    const bool wantAwake = runtime_.time.sleepTimeout == -1;
    if (wantAwake != keepAwake_) {
        keepAwake_ = wantAwake;
        backend_.SetKeepAwake(wantAwake);
    }
}

long Application::Run(const RunOptions& options) {
    Start(options);
    while (Step()) {
        if (options_.paced) backend_.WaitUntil(due_);
    }
    return Finish();
}

void Application::Start(const RunOptions& options) {
    options_ = options;
    replaced_ = options.input && options.input->ReplacesLiveInput();
    discarded_ = Input();
    frames_ = 0;
    running_ = true;
    finished_ = false;
    frameWork_.Clear();
    due_ = backend_.NowSeconds();
}

bool Application::Step() {
    if (!running_ || runtime_.quitRequested || SignalReceived()) return Stop();
    const auto workStart = std::chrono::steady_clock::now();
    FrameInputHook* const hook = options_.input;
    if (!backend_.PollEvents(replaced_ ? discarded_ : runtime_.input)) return Stop();
    if (hook) hook->BeforeFrame(runtime_.time.frameCount + 1, runtime_.input);
    const int fps = runtime_.time.targetFrameRate;
    // Every frame is the same step of game time, paced or not, so a run depends only on its
    // seed and its input, never on how fast the machine is.
    const double step = 1.0 / (fps > 0 ? fps : 60);
    const long maxFrames = options_.maxFrames;
    // With maxFrames at 100 this is true once 99 frames have run; zero or less sets no limit.
    const bool lastFrame = maxFrames > 0 && frames_ + 1 >= maxFrames;
    RunFrame(static_cast<float>(step), lastFrame, options_.screenshot);
    frameWork_.Add(
        std::chrono::duration<float>(std::chrono::steady_clock::now() - workStart).count());
    ++frames_;
    if (lastFrame) return Stop();
    if (!options_.paced) return true;
    // Late frames run back to back to catch up; a stall is forgiven, not made up.
    due_ = std::max(due_ + step, backend_.NowSeconds() - kMaxFrameSeconds);
    // A machine too slow to draw every frame still keeps game time with real time: the steps it
    // is behind run without drawing, a few after each drawn frame. The last frame of a limited
    // run is always drawn.
    for (int k = 0; k < kMaxCatchUpSteps && backend_.NowSeconds() - due_ >= step &&
                    !(maxFrames > 0 && frames_ + 1 >= maxFrames);
         ++k) {
        // At 50 steps a second, with due_ at 10.00 and the clock at 10.07, due_ first becomes
        // 10.02; two undrawn steps then take it to 10.06, and the remaining 0.01 is less than a
        // step. These steps count in frames_ but not in the frame costs.
        if (hook) hook->BeforeFrame(runtime_.time.frameCount + 1, runtime_.input);
        scene_.Step(static_cast<float>(step));
        scene_.EndFrame();
        ++frames_;
        due_ += step;
    }
    return true;
}

bool Application::StepWhenDue() {
    if (running_ && (paused_ || (options_.paced && backend_.NowSeconds() < due_))) return true;
    return Step();
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_.audio().SetDevicePaused(paused);
    if (!paused) due_ = backend_.NowSeconds();
}

long Application::Finish() {
    running_ = false;
    if (!finished_) {
        // Set before the handlers run, so a call to Finish from one of them does not run them
        // again.
        finished_ = true;
        scene_.NotifyApplicationQuit();
    }
    return frames_;
}

namespace {
constexpr double kSmallestBucket = 1e-6;
const double kBucketRatio = std::log(1.01);
}  // namespace

std::size_t FrameWorkStats::BucketOf(double seconds) {
    if (!(seconds > kSmallestBucket)) return 0;
    // One millisecond is 1000 times kSmallestBucket, and log(1000) / log(1.01) is about 694.2, so
    // it falls in bucket 694, whose middle is about 1.003 ms. Costs up to a microsecond share
    // bucket 0, and those past the range share the last one.
    const double index = std::log(seconds / kSmallestBucket) / kBucketRatio;
    return std::min(kBuckets - 1, static_cast<std::size_t>(index));
}

double FrameWorkStats::BucketMiddle(std::size_t bucket) {
    return kSmallestBucket * std::exp((static_cast<double>(bucket) + 0.5) * kBucketRatio);
}

void FrameWorkStats::Add(float seconds) {
    const double value = std::max(0.0, static_cast<double>(seconds));
    min_ = count_ == 0 ? value : std::min(min_, value);
    max_ = count_ == 0 ? value : std::max(max_, value);
    ++buckets_[BucketOf(value)];
    if (exact_.size() < kExactFrames) exact_.push_back(seconds);
    ++count_;
    total_ += value;
}

void FrameWorkStats::Clear() { *this = FrameWorkStats(); }

double FrameWorkStats::Quantile(double q) const {
    if (count_ == 0) return 0;
    // Rounds down: with 5 frames, 0.5 gives rank 2, the third smallest, and 0.95 gives 3.8, so
    // rank 3.
    const auto rank = static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_ - 1));
    // Equal until more than kExactFrames frames have been added; from then on exact_ holds only
    // the first ones and the buckets answer.
    if (count_ == exact_.size()) {
        std::vector<float> sorted = exact_;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
        return sorted[rank];
    }
    std::size_t seen = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        seen += buckets_[bucket];
        // With counts of 3 and 4, rank 3 is reached in the second bucket, as 3 is not above 3 but
        // 7 is. The clamp keeps a bucket's middle within the costs really seen.
        if (seen > rank) return std::clamp(BucketMiddle(bucket), min_, max_);
    }
    return max_;
}

std::string DescribeFrameWork(const FrameWorkStats& stats) {
    if (stats.count() == 0) return "no frames";
    char text[96];
    std::snprintf(text, sizeof text, "frame work median %.3f ms, 95th percentile %.3f ms over %zu frames",
                  stats.Quantile(0.5) * 1000.0, stats.Quantile(0.95) * 1000.0, stats.count());
    return text;
}

}  // namespace engine
