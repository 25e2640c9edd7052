/*
 * Ties a game run to an input recording, as its writer, as its player, or as neither. The calls
 * follow the run: the constructor picks the mode, Apply settles the options, Start stores or
 * checks a digest of the save, hook hands the loop its recorder or replayer, and Finish saves. All
 * of them work on the one recording_.
 */
#include "game/RecordedRun.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/prefs/Preferences.h"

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
    // Scripted input is switched off, because its taps would come on top of the recorded ones.
    options.tapsPerSecond = 0;
    options.presses.clear();
    return options;
}

namespace {

// A digest of the three stored records as they stand (FNV-1a over each key's text, or its
// absence), enough to tell one starting save from another.
std::string DigestOf(const engine::Preferences& store) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (const char* key : {"UserData", "VersionData", "TutorialData"}) {
        // A missing key mixes 0 and a present but empty one mixes 1, so the two do not count as
        // the same save.
        const bool present = store.HasKey(key);
        mix(present ? 1 : 0);
        if (present)
            for (char c : store.GetString(key)) mix(static_cast<unsigned char>(c));
        // The end marker keeps neighbouring texts apart.
        mix(0xff);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

void RecordedRun::Start(const engine::Preferences& store) {
    if (recorder_) {
        // Start has to run before the game changes the store, or the digest describes a later
        // state.
        recording_.start = DigestOf(store);
    } else if (replayer_ && !recording_.start.empty() && recording_.start != DigestOf(store)) {
        throw std::runtime_error(
            "this recording started from another save: replay it on the data folder it started "
            "from as it was then, or on a fresh one if it started fresh (--data-dir)");
    }
}

engine::FrameInputHook* RecordedRun::hook() {
    // The pointer leads into this object, which must outlive the loop.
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
