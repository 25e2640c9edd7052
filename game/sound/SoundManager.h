#pragma once

#include <array>
#include <string>

#include "engine/routines/Routine.h"
#include "game/core/Singleton.h"
#include "game/sound/SoundNames.h"

namespace engine {
class Audio;
class AudioSource;
}  // namespace engine

namespace tarvolin {

// Plays the short named effects. On the game's own (device) path each effect's file
// "Sounds/<name>.wav" is registered with the sound device once, at creation, so a press only
// passes an id; in the development environment the files load one per frame through a routine
// and play on an audio source of the manager's node. A missing file is reported by name and that
// effect stays silent.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    // The throttle of PlayBlockDamageSound counts fixed-rate steps of this length in scene time.
    static constexpr double kFixedStep = 0.02;

    // Every slot -1, however many effects there are.
    static constexpr std::array<int, kSoundCount> NoIds() {
        std::array<int, kSoundCount> ids{};
        ids.fill(-1);
        return ids;
    }

    SoundManager() = default;
    SoundManager(const SoundManager& other);  // settings only

    // Effects are switched off (the menu's sound switch).
    bool noSound = false;
    // The sound pool of the device path: on the desktop, the engine's audio device itself.
    engine::Audio* androidAudioManger = nullptr;
    // The development environment's player.
    engine::AudioSource* audioSource = nullptr;
    // Development environment: clip ids by SoundNames index, -1 until loaded.
    std::array<int, kSoundCount> soundClips = NoIds();
    // Device path: the pool's id of each effect, -1 when it could not be registered.
    std::array<int, kSoundCount> soundIds = NoIds();
    // A throttled effect has just been played.
    bool nowPlaying = false;

    void PlaySound(SoundNames soundName, float volume);
    void StopSound(SoundNames soundName);
    // Like PlaySound, but ignored while the previous accepted call is under two fixed steps old.
    void PlayBlockDamageSound(SoundNames soundName, float volume);

    // Whether the effects go through the development environment's audio source.
    bool developmentPath() const { return developmentPath_; }

    void Awake() override;
    void OnDisable() override;

private:
    void RegisterWithDevice();
    engine::Routine LoadSounds();
    engine::Routine Throttle();
    void Play(int index, float volume);
    std::string SoundFile(int index) const;

    bool developmentPath_ = false;
};

}  // namespace tarvolin
