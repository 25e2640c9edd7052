/*
 * Runs the game one frame at a time until the window closes, the game quits, a signal arrives or
 * the frame budget is used up. Run polls input, derives the time step, calls RunFrame and waits
 * for the next frame's start; RunFrame steps and draws the scene, then serves the requests that
 * game code left in the shared Runtime.
 */
#include "engine/Application.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "engine/Backend.h"
#include "engine/Scene.h"

namespace engine {
namespace {
// A signal handler may do little more than write such a flag. It is never reset, so after a signal
// any later Run ends without a frame.
volatile std::sig_atomic_t signalReceived = 0;
void OnSignal(int) { signalReceived = 1; }
constexpr float kMaxFrameSeconds = 0.1f;  // a stall (debugger, window drag) is not a time jump
}  // namespace

void Application::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool Application::SignalReceived() { return signalReceived != 0; }

void Application::RunFrame(float dt, bool takeScreenshot, const std::filesystem::path& png) {
    scene_.Step(dt);
    backend_.BeginFrame();
    if (Renderer* renderer = backend_.renderer()) scene_.Draw(*renderer);
    if (takeScreenshot && !png.empty() && !backend_.SaveScreenshot(png))
        scene_.ReportError("could not save the screenshot " + png.string());
    if (!runtime_.screenshotRequest.empty()) {
        // Emptied before saving, so a failed save is reported once and not tried again on each
        // frame.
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
    // A sleepTimeout of -1 asks for a screen that stays on; the backend is told only when that
    // wish changes.
    const bool wantAwake = runtime_.time.sleepTimeout == -1;
    if (wantAwake != keepAwake_) {
        keepAwake_ = wantAwake;
        backend_.SetKeepAwake(wantAwake);
    }
}

long Application::Run(const RunOptions& options) {
    long frames = 0;
    frameWork_.clear();
    double last = backend_.NowSeconds();
    double frameStart = last;
    while (!runtime_.quitRequested && !SignalReceived()) {
        if (!backend_.PollEvents(runtime_.input)) break;
        const double now = backend_.NowSeconds();
        const int fps = runtime_.time.targetFrameRate;
        // The first frame counts as one frame of the target rate.
        float dt = frames == 0 ? (fps > 0 ? 1.0f / fps : 1.0f / 60) : static_cast<float>(now - last);
        dt = std::clamp(dt, 0.0f, kMaxFrameSeconds);
        last = now;
        frameStart = now;
        // With maxFrames 3 this is true at frames == 2; zero or a negative budget never ends the
        // loop.
        const bool lastFrame = options.maxFrames > 0 && frames + 1 >= options.maxFrames;
        RunFrame(dt, lastFrame, options.screenshot);
        frameWork_.push_back(static_cast<float>(backend_.NowSeconds() - frameStart));
        ++frames;
        if (lastFrame) break;
        const int target = runtime_.time.targetFrameRate;
        // Counted from the frame's start, so at 40 fps a frame with 10 ms of work waits 15 ms.
        backend_.WaitUntil(frameStart + 1.0 / (target > 0 ? target : 60));
    }
    scene_.NotifyApplicationQuit();
    return frames;
}

std::string DescribeFrameWork(std::vector<float> seconds) {
    if (seconds.empty()) return "no frames";
    std::sort(seconds.begin(), seconds.end());
    // The rank is rounded down: for 10 values the 95th percentile is index 8 (0.95 * 9 = 8.55).
    auto at = [&](double q) { return seconds[static_cast<size_t>(q * (seconds.size() - 1))] * 1000.0; };
    char text[96];
    std::snprintf(text, sizeof text, "frame work median %.2f ms, 95th percentile %.2f ms over %zu frames",
                  at(0.5), at(0.95), seconds.size());
    return text;
}

}  // namespace engine
