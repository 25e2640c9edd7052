#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Audio.h"

namespace engine {

class Log;

// The sound device on SDL2_mixer: 44.1 kHz stereo, 16 voices. When no device opens (no sound
// card, a driver that fails) the audio is unavailable: it says so once in the log and every
// call is a silent no-op, so the game goes on without sound.
//
// Opening a device takes tens of milliseconds, so it can open in the background while the
// first frames are drawn. Until it is open, clips are registered and load once it opens, music
// asked for starts then (paused or stopped as asked meanwhile), and effects are dropped, as an
// effect whose file has not loaded yet is.
class SdlAudio final : public Audio {
public:
    static constexpr int kVoices = 16;
    enum class Opening { Now, InBackground };

    // `openDevice` false makes a silent device without touching SDL_mixer.
    explicit SdlAudio(Log* log, bool openDevice = true, Opening opening = Opening::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False while the device is still opening in the background.
    bool available() const override;
    // Why the device is unavailable; empty when it is open or still opening.
    const std::string& failure() const;
    // Takes over a device that has finished opening in the background: loads the clips and
    // starts the music asked for meanwhile. False while it is still opening. The backend calls
    // it every frame; every other call does it too.
    bool CheckOpened();
    // Waits until a device opening in the background has opened or failed.
    void WaitUntilOpened();

    int LoadClip(const std::filesystem::path& file) override;
    // With every voice busy, the sound replaces the oldest voice of the lowest priority that is
    // not above its own, as a phone's sound pool does; otherwise it is dropped. The rate is not
    // applied: the mixer plays clips at their own speed.
    int Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
             float rate) override;
    void StopVoice(int voice) override;
    void StopClip(int clip) override;
    void StopAll() override;

    bool PlayMusic(const std::filesystem::path& file, float volume, bool loop) override;
    void SetMusicPaused(bool paused) override;
    void StopMusic() override;
    // A device still opening is held once it opens.
    void SetDevicePaused(bool paused) override;
    bool devicePaused() const;

    bool VoicePlaying(int voice) const;
    bool MusicPlaying() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
