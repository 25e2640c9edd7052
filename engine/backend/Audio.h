#pragma once

#include <filesystem>

namespace engine {

// The sound device as the engine offers it: short clips mixed on voices, and one music stream.
// A backend without a device answers -1 and plays nothing, so the game goes on silently.
class Audio {
public:
    virtual ~Audio() = default;

    virtual bool available() const = 0;
    // Loads a WAV file once; -1 when it cannot be loaded (the reason goes to the log).
    virtual int LoadClip(const std::filesystem::path& file) = 0;
    // Plays a loaded clip; loop 0 plays once, -1 forever. Returns a voice id or -1.
    virtual int Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
                     float rate) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void StopClip(int clip) = 0;  // every voice playing this clip
    virtual void StopAll() = 0;

    virtual bool PlayMusic(const std::filesystem::path& file, float volume, bool loop) = 0;
    virtual void SetMusicPaused(bool paused) = 0;
    virtual void StopMusic() = 0;

    // Holds the whole device, effects and music where they are, while the program is out of
    // sight (a hidden page); the game's own music pause is kept apart from it.
    virtual void SetDevicePaused(bool paused) = 0;
};

}  // namespace engine
