#include "support/GameHarness.h"

#include <algorithm>

namespace tarvolintest {

GameHarness::GameHarness(bool development, std::uint64_t seed)
    : log_({.toStderr = false, .capture = true}) {
    options_ = tarvolin::ParseGameOptions({"--headless"});
    options_.development = development;
    options_.seed = seed;
}

GameHarness::~GameHarness() { session_.reset(); }

void GameHarness::Boot() {
    session_.reset();
    backend_ = std::make_unique<engine::HeadlessBackend>();
    engine::Preferences& store = store_ != nullptr ? *store_ : preferences_;
    session_ =
        std::make_unique<tarvolin::GameSession>(options_, *backend_, store, log_, dataFolder_);
    if (clockStart_ > 0) session_->scene().StartClockAt(clockStart_);
    session_->Boot();
}

void GameHarness::Quit() {
    if (!session_) return;
    session_->scene().NotifyApplicationQuit();
    session_.reset();
}

void GameHarness::Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Input and clock are updated before the session's frame, so that frame sees both.
        backend_->PollEvents(session_->runtime().input);
        backend_->clock().Advance(1.0 / 40);
        session_->Frame(1.0f / 40);
    }
}

void GameHarness::Tap(engine::Vec2 screen) {
    auto& input = session_->runtime().input;
    // Both events are only queued; nothing reacts until Frames runs.
    input.PushPointer({engine::PointerEvent::Type::Down, 0, screen});
    input.PushPointer({engine::PointerEvent::Type::Up, 0, screen});
}

void GameHarness::PressKey(engine::Key key) {
    session_->runtime().input.PressKey(key);
    session_->runtime().input.ReleaseKey(key);
}

bool GameHarness::Logged(const std::string& fragment) const {
    const auto& lines = log_.captured();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace tarvolintest
