#include "game/RecordedRun.h"

#include <stdexcept>

namespace tarvolin {

RecordedRun::RecordedRun(const GameOptions& options) : recordTo_(options.recordInput) {
    if (!options.replay.empty() && !recordTo_.empty())
        throw std::invalid_argument("--record-input and --replay cannot go together");
    if (!options.replay.empty()) {
        recording_ = engine::InputRecording::Load(options.replay);
        replayer_.emplace(recording_);
    } else if (!recordTo_.empty()) {
        recorder_.emplace(recording_);
    }
}

GameOptions RecordedRun::Apply(GameOptions options) const {
    if (!replayer_) return options;
    options.seed = recording_.seed;
    options.frames = recording_.frames;
    options.tapsPerSecond = 0;
    options.presses.clear();
    return options;
}

engine::FrameInputHook* RecordedRun::hook() {
    if (replayer_) return &*replayer_;
    if (recorder_) return &*recorder_;
    return nullptr;
}

void RecordedRun::Finish(std::uint64_t seed, long frames) {
    if (!recorder_) return;
    recording_.seed = seed;
    recording_.frames = frames;
    recording_.Save(recordTo_);
}

}  // namespace tarvolin
