#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Audio;

// Plays sound files of the resources ("Sounds/Music" -> Sounds/Music.wav) on the engine's audio
// device. A source with `music` set plays its clip through the device's single music stream
// (long files, streamed); any other source plays voices. A disabled source plays nothing;
// disabling it stops its looping voice and pauses its music, enabling it resumes the music or,
// with playOnAwake, starts the clip again. A missing file is reported once by name and the source
// stays silent.
class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only

    const std::string& clip() const { return clip_; }
    void SetClip(std::string resourcePath) { clip_ = std::move(resourcePath); }
    float volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool music() const { return music_; }
    void SetMusic(bool music) { music_ = music; }

    // Plays `clip`, restarting it when it already plays.
    void Play();
    // Stops the clip, the music and the one-shots this source started.
    void Stop();
    // Plays a clip once at volume() × volumeScale, over whatever this source already plays.
    void PlayOneShot(std::string_view clipPath, float volumeScale = 1);
    void PlayOneShot(int clipId, float volumeScale = 1);
    // True while the looping clip or the music of this source plays.
    bool isPlaying() const { return loopVoice_ >= 0 || musicPlaying_; }
    bool musicPaused() const { return musicPaused_; }

    // The device's clip id for a resource path, loaded on first use; -1 when the file is missing
    // or unreadable (said once in the log).
    int LoadClip(std::string_view clipPath);

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Audio* device() const;
    void Warn(const std::string& message) const;
    void StopVoices();
    int PlayVoice(int clipId, float volume, int loop);

    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool music_ = false;

    std::vector<std::pair<std::string, int>> clipIds_;  // loaded (or failed) clips by path
    int loopVoice_ = -1;
    std::array<int, 8> recentVoices_{-1, -1, -1, -1, -1, -1, -1, -1};  // one-shots, for Stop
    size_t nextRecent_ = 0;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
