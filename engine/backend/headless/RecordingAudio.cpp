#include "engine/backend/headless/RecordingAudio.h"

#include <algorithm>

namespace engine {

int RecordingAudio::LoadClip(const std::filesystem::path& file) {
    Call call{.kind = Kind::LoadClip, .file = file};
    if (available_ && !failing_.count(file)) {
        auto it = std::find(clips_.begin(), clips_.end(), file);
        // A file loaded before keeps its first id, so loading a, b, a gives 0, 1, 0.
        if (it == clips_.end()) it = clips_.insert(clips_.end(), file);
        call.clip = static_cast<int>(it - clips_.begin());
    }
    Record(call);
    return call.clip;
}

int RecordingAudio::Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
                         float rate) {
    Call call{.kind = Kind::Play,
              .clip = clip,
              .leftVolume = leftVolume,
              .rightVolume = rightVolume,
              .priority = priority,
              .loop = loop,
              .rate = rate};
    // Voice ids start at 1 and are not reused; an unknown clip uses none up.
    if (available_ && clip >= 0 && clip < static_cast<int>(clips_.size()))
        call.voice = nextVoice_++;
    Record(call);
    return call.voice;
}

void RecordingAudio::StopVoice(int voice) { Record({.kind = Kind::StopVoice, .voice = voice}); }
void RecordingAudio::StopClip(int clip) { Record({.kind = Kind::StopClip, .clip = clip}); }
void RecordingAudio::StopAll() { Record({.kind = Kind::StopAll}); }

bool RecordingAudio::PlayMusic(const std::filesystem::path& file, float volume, bool loop) {
    Record({.kind = Kind::PlayMusic, .file = file, .volume = volume, .loopMusic = loop});
    // A file that fails also ends the music that was playing before.
    musicPlaying_ = available_ && !failing_.count(file);
    musicPaused_ = false;
    return musicPlaying_;
}

void RecordingAudio::SetMusicPaused(bool paused) {
    Record({.kind = paused ? Kind::PauseMusic : Kind::ResumeMusic});
    // The paused flag changes only while music plays, so musicPaused() implies musicPlaying().
    if (musicPlaying_) musicPaused_ = paused;
}

void RecordingAudio::StopMusic() {
    Record({.kind = Kind::StopMusic});
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudio::SetDevicePaused(bool paused) {
    Record({.kind = paused ? Kind::PauseDevice : Kind::ResumeDevice});
    devicePaused_ = paused;
}

std::vector<RecordingAudio::Call> RecordingAudio::CallsOf(Kind kind) const {
    std::vector<Call> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [&](const Call& c) { return c.kind == kind; });
    return found;
}

std::filesystem::path RecordingAudio::ClipFile(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return {};
    return clips_[static_cast<size_t>(clip)];
}

int RecordingAudio::PlayCount(int clip) const {
    auto it = playCounts_.find(clip);
    return it == playCounts_.end() ? 0 : it->second;
}

void RecordingAudio::Record(Call call) {
    // Counted before the log is trimmed, so PlayCount still includes plays whose calls have been
    // dropped. Refused plays are not counted.
    if (call.kind == Kind::Play && call.voice >= 0) ++playCounts_[call.clip];
    if (calls_.size() == kMaxCalls) {
        calls_.pop_front();
        ++dropped_;
    }
    calls_.push_back(std::move(call));
}

}  // namespace engine
