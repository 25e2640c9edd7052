#pragma once

#include <cstdint>
#include <optional>

#include "engine/app/InputRecording.h"
#include "game/GameApp.h"

namespace engine {
class Preferences;
}

namespace tarvolin {

// What --record-input and --replay add to a run: the recording being written, or the one being
// played back together with the options it dictates.
class RecordedRun {
public:
    // Reads the file to replay, if any; throws std::runtime_error when it cannot be read.
    explicit RecordedRun(const GameOptions& options);

    // A replay runs on the recorded seed for the recorded number of frames, with no scripted
    // player of its own: every tap it sees comes from the recording.
    GameOptions Apply(GameOptions options) const;
    // Notes the saved state a recording starts from; a replay refuses (std::runtime_error) to
    // start from any other, since it would then neither repeat the run nor leave that save alone.
    void Start(const engine::Preferences& store);
    // The hook for the application loop, or null when the run neither records nor replays.
    engine::FrameInputHook* hook();
    // Writes the recording, once the run is over.
    void Finish(std::uint64_t seed, long frames);

private:
    std::filesystem::path recordTo_;
    engine::InputRecording recording_;
    std::optional<engine::InputRecorder> recorder_;
    std::optional<engine::InputReplayer> replayer_;
};

}  // namespace tarvolin
