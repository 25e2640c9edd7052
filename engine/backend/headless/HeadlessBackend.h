#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/headless/OffscreenCanvas.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/platform/FakeClock.h"

namespace engine {

// A platform without a window for tests, tools and scripted runs: time is a fake clock that
// WaitUntil moves forward at once, so N frames run instantly and always the same way; input
// comes from a script; sound is recorded, not played; drawing is skipped, recorded, or done
// into an offscreen canvas that screenshots are taken from.
class HeadlessBackend final : public Backend {
public:
    struct Options {
        bool recordDrawing = false;  // renderer() gives a RecordingRenderer instead of null
        bool audioAvailable = true;
        double startSeconds = 0;
        std::shared_ptr<OffscreenCanvas> canvas = nullptr;  // drawn into when set, not recorded
        // The canvas draws only the frames a screenshot is taken of (a scripted run's last).
        bool drawOnlyScreenshots = false;
        // The wall clock, waited on, instead of the fake one: a run with no end keeps real time.
        bool realTime = false;
    };

    HeadlessBackend() : HeadlessBackend(Options{}) {}
    explicit HeadlessBackend(Options options);

    // Applies the scripted input that is due; false once RequestQuit was called.
    bool PollEvents(Input& input) override;
    Renderer* renderer() override;
    void BeginFrame() override;
    void Present() override;
    double NowSeconds() override;
    void WaitUntil(double seconds) override;
    bool DrawsOnlyScreenshots() const override { return drawOnlyScreenshots_; }
    void SetKeepAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    Audio& audio() override { return audio_; }
    bool SaveScreenshot(const std::filesystem::path& png) override {
        return canvas_ && canvas_->SavePng(png);
    }
    // The clipboard is a recorded text, empty until something is put there.
    bool SetClipboardText(const std::string& text) override {
        clipboardText_ = text;
        return true;
    }

    // Runs `action` on the input at the first PollEvents at or after `atSeconds`; actions due
    // together run in the order they were scheduled.
    void Schedule(double atSeconds, std::function<void(Input&)> action);
    // Like a closed window: the next PollEvents answers false.
    void RequestQuit() { quit_ = true; }

    FakeClock& clock() { return clock_; }
    RecordingRenderer* recordingRenderer() { return recorder_.get(); }
    bool keepAwake() const { return keepAwake_; }
    long framesPresented() const { return framesPresented_; }
    const std::string& clipboardText() const { return clipboardText_; }

private:
    struct Scheduled {
        double at;
        long order;
        std::function<void(Input&)> action;
    };

    FakeClock clock_;
    RecordingAudio audio_;
    std::unique_ptr<RecordingRenderer> recorder_;
    std::shared_ptr<OffscreenCanvas> canvas_;
    std::vector<Scheduled> script_;
    long scheduled_ = 0;
    long framesPresented_ = 0;
    std::string clipboardText_;
    bool drawOnlyScreenshots_ = false;
    bool realTime_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool keepAwake_ = false;
    bool quit_ = false;
};

}  // namespace engine
