/*
 * Plays sound effects by index through one of two back ends, chosen in Awake: an audio source on
 * the manager's node in the development environment, or else the runtime's audio device. Each back
 * end fills its own table of ids, where -1 makes Play do nothing. PlaySound and
 * PlayBlockDamageSound both check noSound before they reach Play, and the second also limits its
 * rate with a routine that holds nowPlaying.
 */
#include "game/sound/SoundManager.h"

#include <cmath>

#include "engine/backend/Audio.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/sound/SoundSwitch.h"

namespace tarvolin {

// The pointers and ids belong to the other manager's setup, so the copy keeps its defaults for
// them until its own Awake runs.
SoundManager::SoundManager(const SoundManager& other)
    : Singleton<SoundManager>(other), noSound(other.noSound) {}

std::string SoundManager::SoundFile(int index) const {
    return "Sounds/" + std::string(kSoundNameTexts[static_cast<size_t>(index)]);
}

void SoundManager::Awake() {
    engine::Runtime& rt = runtime();
    // Whoever makes the manager first, no effect plays against the stored switch.
    noSound = !SoundSwitch::IsOn(rt.preferences);
    developmentPath_ = rt.platform && rt.platform->IsDevelopmentEnvironment();
    if (developmentPath_) {
        audioSource = &node().AddComponent<engine::AudioSource>();
        audioSource->SetPlayOnAwake(false);
        StartCoroutine(LoadSounds());
    } else if (rt.audio) {
        androidAudioManger = rt.audio;
        RegisterWithDevice();
    }
}

void SoundManager::RegisterWithDevice() {
    const engine::Resources* resources = runtime().resources;
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string path = SoundFile(i);
        auto file = resources ? resources->Find(path, {".wav"}) : std::nullopt;
        // Skipping the file leaves its id at -1, which Play and StopSound both test, and the
        // remaining effects are still registered.
        if (!file) {
            const std::string message = "SoundManager: sound file " + path + ".wav not found; " +
                                        std::string(kSoundNameTexts[static_cast<size_t>(i)]) +
                                        " stays silent";
            if (runtime().log)
                runtime().log->Error(message);
            else
                scene().ReportError(message);
            continue;
        }
        soundIds[static_cast<size_t>(i)] = androidAudioManger->LoadClip(*file);
    }
}

// The files arrive one after the other, one per frame, as requests to a file server would.
engine::Routine SoundManager::LoadSounds() {
    for (int i = 0; i < kSoundCount; ++i) {
        const int clip = audioSource->LoadClip(SoundFile(i));
        co_await engine::Frames(1);
        // Stored only after the wait, so a Play during that frame still finds -1 and stays silent.
        soundClips[static_cast<size_t>(i)] = clip;
    }
}

void SoundManager::Play(int index, float volume) {
    // This also turns away SoundNames::None, whose value equals kSoundCount.
    if (index < 0 || index >= kSoundCount) return;
    const auto i = static_cast<size_t>(index);
    if (developmentPath_) {
        if (audioSource && soundClips[i] >= 0) audioSource->PlayOneShot(soundClips[i], volume);
    } else if (androidAudioManger && soundIds[i] >= 0) {
        androidAudioManger->Play(soundIds[i], volume, volume, 1, 0, 1.0f);
    }
}

void SoundManager::PlaySound(SoundNames soundName, float volume) {
    if (noSound) return;
    Play(static_cast<int>(soundName), volume);
}

void SoundManager::StopSound(SoundNames soundName) {
    if (developmentPath_) {
        // The source is shared by all effects, so soundName plays no part on this path.
        if (audioSource) audioSource->Stop();
        return;
    }
    const int index = static_cast<int>(soundName);
    if (androidAudioManger && index >= 0 && index < kSoundCount &&
        soundIds[static_cast<size_t>(index)] >= 0)
        androidAudioManger->StopClip(soundIds[static_cast<size_t>(index)]);
}

void SoundManager::PlayBlockDamageSound(SoundNames soundName, float volume) {
    if (noSound || nowPlaying) return;
    // A hidden manager runs no routines, so it could never lift the throttle: it plays unthrottled.
    if (isActiveAndEnabled()) StartCoroutine(Throttle());
    Play(static_cast<int>(soundName), volume);
}

// Fixed-rate steps fall on multiples of kFixedStep of scene time: wait for the next one, then one
// more.
engine::Routine SoundManager::Throttle() {
    nowPlaying = true;
    const double now = runtime().time.time;
    // At 0.05 the last step was number 2, so the throttle lifts at step 4, time 0.08, after 0.03
    // seconds. The small addition keeps a time that lies on a step from being rounded down to the
    // step before.
    const double secondStep = (std::floor(now / kFixedStep + 1e-9) + 2) * kFixedStep;
    co_await engine::Seconds(secondStep - now);
    nowPlaying = false;
}

// A throttle cut short by disabling would not reach its last line, and the flag left set would
// block every later block damage sound.
void SoundManager::OnDisable() { nowPlaying = false; }

}  // namespace tarvolin
