#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <thread>

namespace engine {

HeadlessBackend::HeadlessBackend(Options options)
    : clock_(options.startSeconds),
      audio_(options.audioAvailable),
      canvas_(std::move(options.canvas)),
      drawOnlyScreenshots_(options.drawOnlyScreenshots),
      realTime_(options.realTime) {
    if (options.recordDrawing && !canvas_) recorder_ = std::make_unique<RecordingRenderer>();
}

bool HeadlessBackend::PollEvents(Input& input) {
    if (quit_) return false;
    const double now = NowSeconds();
    std::vector<Scheduled> due;
    auto split = std::stable_partition(script_.begin(), script_.end(),
                                       [&](const Scheduled& s) { return s.at > now; });
    std::move(split, script_.end(), std::back_inserter(due));
    script_.erase(split, script_.end());
    std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (auto& s : due) s.action(input);
    return !quit_;
}

Renderer* HeadlessBackend::renderer() {
    if (canvas_) return &canvas_->renderer();
    return recorder_.get();
}

void HeadlessBackend::BeginFrame() {
    if (canvas_) canvas_->BeginFrame();
    if (recorder_) recorder_->ClearDraws();
}

void HeadlessBackend::Present() {
    if (canvas_) canvas_->EndFrame();
    ++framesPresented_;
}

double HeadlessBackend::NowSeconds() {
    if (!realTime_) return clock_.Seconds();
    return clock_.Seconds() +
           std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void HeadlessBackend::WaitUntil(double seconds) {
    const double now = NowSeconds();
    if (seconds <= now) return;
    if (realTime_)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - now));
    else
        clock_.Advance(seconds - now);
}

void HeadlessBackend::Schedule(double atSeconds, std::function<void(Input&)> action) {
    script_.push_back({atSeconds, scheduled_++, std::move(action)});
}

}  // namespace engine
