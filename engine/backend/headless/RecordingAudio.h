#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/backend/Audio.h"

namespace engine {

// A sound device for tests: it plays nothing and records every call in order, so a test can
// check which clips were loaded, played and stopped. A long headless run keeps only the latest
// kMaxCalls calls (play counts stay whole), so its memory does not grow with its length. Made
// unavailable, it answers like a machine without a sound card (-1 and false) and still records what
// was asked of it.
class RecordingAudio final : public Audio {
public:
    enum class Kind {
        LoadClip,
        Play,
        StopVoice,
        StopClip,
        StopAll,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        PauseDevice,
        ResumeDevice
    };

    struct Call {
        Kind kind = Kind::Play;
        std::filesystem::path file{};  // LoadClip, PlayMusic
        int clip = -1;                 // LoadClip (the id given), Play, StopClip
        int voice = -1;                // Play (the id given), StopVoice
        float leftVolume = 0, rightVolume = 0;
        int priority = 0;
        int loop = 0;
        float rate = 1;
        float volume = 0;  // PlayMusic
        bool loopMusic = false;
    };

    static constexpr std::size_t kMaxCalls = 1 << 16;

    explicit RecordingAudio(bool available = true) : available_(available) {}

    bool available() const override { return available_; }
    // LoadClip of this file then fails, as for a file that is missing or not a WAV.
    void FailLoading(const std::filesystem::path& file) { failing_.insert(file); }

    int LoadClip(const std::filesystem::path& file) override;
    int Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
             float rate) override;
    void StopVoice(int voice) override;
    void StopClip(int clip) override;
    void StopAll() override;
    bool PlayMusic(const std::filesystem::path& file, float volume, bool loop) override;
    void SetMusicPaused(bool paused) override;
    void StopMusic() override;
    void SetDevicePaused(bool paused) override;

    const std::deque<Call>& calls() const { return calls_; }
    void ClearCalls() {
        calls_.clear();
        playCounts_.clear();
    }
    // Calls no longer held because later ones took their place.
    std::size_t droppedCalls() const { return dropped_; }
    // The calls of one kind, in order.
    std::vector<Call> CallsOf(Kind kind) const;
    // The file a clip id was loaded from; empty for an unknown id.
    std::filesystem::path ClipFile(int clip) const;
    int PlayCount(int clip) const;
    bool musicPlaying() const { return musicPlaying_; }
    bool musicPaused() const { return musicPaused_; }
    bool devicePaused() const { return devicePaused_; }

private:
    bool available_;
    std::set<std::filesystem::path> failing_;
    std::vector<std::filesystem::path> clips_;
    void Record(Call call);

    std::deque<Call> calls_;
    std::size_t dropped_ = 0;
    std::map<int, int> playCounts_;
    int nextVoice_ = 1;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool devicePaused_ = false;
};

}  // namespace engine
