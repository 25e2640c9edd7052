#include "engine/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/QuietStderr.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace engine {

namespace {

// SDL_mixer's full volume is 128, so 0.5 gives 64, and anything above 1 stays at 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// What was last started on a channel. The entry stays after the sound ends, so Mix_Playing has to
// tell whether it is still heard. `startedAt` is a running count of plays, not a clock time.
struct Voice {
    int id = -1;
    int clip = -1;
    int priority = 0;
    long startedAt = 0;
};

}  // namespace

struct SdlAudio::Impl {
    Log* log = nullptr;
    // Written by the thread that opens the device; read by the others once `settled`.
    bool subsystem = false;
    bool open = false;
    std::string failure;

    std::thread opener;
    std::atomic<bool> opened{false};  // the opening has finished, on whichever thread
    bool settled = false;             // and this side has taken over its outcome

    std::vector<sdl::ChunkPtr> clips;  // null for a clip registered before the device opened
    std::vector<std::filesystem::path> clipFiles;
    std::map<std::filesystem::path, int> clipsByFile;
    std::array<Voice, kVoices> voices;
    int nextVoice = 1;
    long plays = 0;
    sdl::MusicPtr music;
    struct PendingMusic {
        std::filesystem::path file;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    std::optional<PendingMusic> pendingMusic;
    bool musicPaused = false;   // the game's own pause of the music
    bool devicePaused = false;  // everything held while the program is out of sight

    void OpenDevice();
    bool Settle();
    bool Ready() { return Settle() && open; }
    sdl::ChunkPtr LoadChunk(const std::filesystem::path& file) const;
    bool StartMusic(const std::filesystem::path& file, float volume, bool loop);
    void Hold(bool held) const;
    int FreeChannel(int priority) const;
};

void SdlAudio::Impl::OpenDevice() {
    {
        // The inner block restores stderr before the outcome is published.
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            subsystem = true;
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = Mix_GetError();
            } else {
                open = true;
                Mix_AllocateChannels(kVoices);
            }
        }
    }
    if (!open && failure.empty()) failure = "unknown reason";
    // This comes last: the release store pairs with the acquire load in Settle and makes
    // `subsystem`, `open` and `failure` visible to the other thread.
    opened.store(true, std::memory_order_release);
}

bool SdlAudio::Impl::Settle() {
    if (settled) return true;
    if (!opened.load(std::memory_order_acquire)) return false;
    if (opener.joinable()) opener.join();
    settled = true;
    if (!open) {
        LogBackendInfo(log, "sound: no audio device (" + failure + "); the game goes on silently");
        pendingMusic.reset();
        return true;
    }
    for (size_t id = 0; id < clips.size(); ++id)
        if (!clips[id]) clips[id] = LoadChunk(clipFiles[id]);
    if (auto asked = std::exchange(pendingMusic, std::nullopt))
        if (StartMusic(asked->file, asked->volume, asked->loop) && asked->paused) {
            musicPaused = true;
            Mix_PauseMusic();
        }
    if (devicePaused) Hold(true);
    return true;
}

sdl::ChunkPtr SdlAudio::Impl::LoadChunk(const std::filesystem::path& file) const {
    sdl::ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
    if (!chunk) LogBackendError(log, "sound " + file.string() + ": " + Mix_GetError());
    return chunk;
}

bool SdlAudio::Impl::StartMusic(const std::filesystem::path& file, float volume, bool loop) {
    Mix_HaltMusic();
    music.reset(Mix_LoadMUS(file.string().c_str()));
    if (!music) {
        LogBackendError(log, "music " + file.string() + ": " + Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(MixVolume(volume));
    musicPaused = false;
    if (Mix_PlayMusic(music.get(), loop ? -1 : 1) != 0) return false;
    if (devicePaused) Mix_PauseMusic();
    return true;
}

// The mixer's own pauses: every voice and the music; letting go leaves the music as the game
// last asked.
void SdlAudio::Impl::Hold(bool held) const {
    if (held) {
        Mix_Pause(-1);
        Mix_PauseMusic();
        return;
    }
    Mix_Resume(-1);
    if (!musicPaused) Mix_ResumeMusic();
}

// Prefers an idle channel. Otherwise it picks the lowest priority not above the new sound's, and
// the oldest among equals: with priorities 1, 0, 0 started as plays 3, 5, 4, a sound of priority 0
// takes the third channel. It gives -1 when every channel holds a higher priority.
int SdlAudio::Impl::FreeChannel(int priority) const {
    for (int ch = 0; ch < kVoices; ++ch)
        if (Mix_Playing(ch) == 0) return ch;
    int victim = -1;
    for (int ch = 0; ch < kVoices; ++ch) {
        const Voice& v = voices[static_cast<size_t>(ch)];
        if (v.priority > priority) continue;
        if (victim < 0) {
            victim = ch;
            continue;
        }
        const Voice& best = voices[static_cast<size_t>(victim)];
        if (v.priority < best.priority ||
            (v.priority == best.priority && v.startedAt < best.startedAt))
            victim = ch;
    }
    return victim;
}

SdlAudio::SdlAudio(Log* log, bool openDevice, Opening opening) : impl_(std::make_unique<Impl>()) {
    impl_->log = log;
    if (!openDevice) {
        impl_->failure = "sound switched off";
        impl_->opened = true;
        // Already settled, so later calls neither wait nor log a missing device.
        impl_->settled = true;
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page has no threads to open it on; its audio opens at once anyway.
    opening = Opening::Now;
#endif
    if (opening == Opening::InBackground) {
        // The thread holds a bare pointer to Impl, which stays valid because the destructor joins
        // the thread before Impl goes.
        impl_->opener = std::thread([impl = impl_.get()] {
            impl->OpenDevice();
            // SDL frees its per-thread state only for threads it made itself.
            SDL_TLSCleanup();
        });
        return;
    }
    impl_->OpenDevice();
    impl_->Settle();
}

SdlAudio::~SdlAudio() {
    if (impl_->opener.joinable()) impl_->opener.join();
    if (impl_->open) {
        Mix_HaltChannel(-1);
        // Music and chunks are freed before Mix_CloseAudio, while the mixer they belong to is
        // still open.
        Mix_HaltMusic();
        impl_->music.reset();
        impl_->clips.clear();
        Mix_CloseAudio();
    }
    // Tracked apart from `open`, because the subsystem can start and the device still fail to
    // open.
    if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Although const, this can do real work: the first call after the opening finishes loads the
// waiting clips and starts the pending music.
bool SdlAudio::available() const { return impl_->Ready(); }

const std::string& SdlAudio::failure() const {
    // Static, because the reference returned must outlive the call.
    static const std::string stillOpening;
    return impl_->Settle() ? impl_->failure : stillOpening;
}

bool SdlAudio::CheckOpened() { return impl_->Settle(); }

void SdlAudio::WaitUntilOpened() {
    // Once the thread is joined `opened` is set, so Settle is sure to complete.
    if (impl_->opener.joinable()) impl_->opener.join();
    impl_->Settle();
}

int SdlAudio::LoadClip(const std::filesystem::path& file) {
    const bool settled = impl_->Settle();
    if (settled && !impl_->open) return -1;
    if (auto it = impl_->clipsByFile.find(file); it != impl_->clipsByFile.end()) return it->second;
    // Before the device is open a clip cannot be decoded (it is converted to the device's
    // format), so it is registered now and loaded when the device opens.
    sdl::ChunkPtr chunk;
    // A file that fails to load is not registered, so asking for it again tries again. An id given
    // before the device opened is no proof that the file loads.
    if (settled && !(chunk = impl_->LoadChunk(file))) return -1;
    impl_->clips.push_back(std::move(chunk));
    impl_->clipFiles.push_back(file);
    const int id = static_cast<int>(impl_->clips.size()) - 1;
    impl_->clipsByFile.emplace(file, id);
    return id;
}

int SdlAudio::Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
                   float /*rate*/) {
    // An effect asked while the device is held would start unheld: it is dropped.
    if (!impl_->Ready() || impl_->devicePaused || clip < 0 ||
        clip >= static_cast<int>(impl_->clips.size()) || !impl_->clips[static_cast<size_t>(clip)])
        return -1;
    const int channel = impl_->FreeChannel(priority);
    if (channel < 0) return -1;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(std::max(leftVolume, rightVolume)));
    const float loudest = std::max({leftVolume, rightVolume, 1e-6f});
    Mix_SetPanning(channel, sdl::ToByte(leftVolume / loudest), sdl::ToByte(rightVolume / loudest));
    if (Mix_PlayChannel(channel, impl_->clips[static_cast<size_t>(clip)].get(),
                        loop < 0 ? -1 : loop) < 0)
        return -1;
    Voice& voice = impl_->voices[static_cast<size_t>(channel)];
    voice = {impl_->nextVoice++, clip, priority, ++impl_->plays};
    return voice.id;
}

// A voice whose channel was given to another sound matches no entry and counts as finished.
bool SdlAudio::VoicePlaying(int voice) const {
    if (!impl_->Ready() || voice < 0) return false;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].id == voice) return Mix_Playing(ch) != 0;
    return false;
}

bool SdlAudio::MusicPlaying() const {
    // Mix_PlayingMusic stays nonzero while music is paused, hence the second check.
    return impl_->Ready() && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::StopVoice(int voice) {
    if (!impl_->Ready() || voice < 0) return;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].id == voice) Mix_HaltChannel(ch);
}

// Stops every channel whose latest sound was this clip; halting one that has already ended does
// nothing.
void SdlAudio::StopClip(int clip) {
    if (!impl_->Ready() || clip < 0) return;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].clip == clip) Mix_HaltChannel(ch);
}

void SdlAudio::StopAll() {
    if (impl_->Ready()) Mix_HaltChannel(-1);
}

bool SdlAudio::PlayMusic(const std::filesystem::path& file, float volume, bool loop) {
    if (!impl_->Settle()) {
        impl_->pendingMusic = Impl::PendingMusic{file, volume, loop, false};
        // Here true means the request was kept; whether the file loads shows only when the device
        // is ready.
        return true;
    }
    if (!impl_->open) return false;
    return impl_->StartMusic(file, volume, loop);
}

void SdlAudio::SetMusicPaused(bool paused) {
    if (!impl_->Settle()) {
        if (impl_->pendingMusic) impl_->pendingMusic->paused = paused;
        return;
    }
    if (!impl_->open) return;
    impl_->musicPaused = paused;
    if (paused)
        Mix_PauseMusic();
    else if (!impl_->devicePaused)
        Mix_ResumeMusic();
}

void SdlAudio::SetDevicePaused(bool paused) {
    if (paused == impl_->devicePaused) return;
    impl_->devicePaused = paused;
    if (impl_->Ready()) impl_->Hold(paused);
}

bool SdlAudio::devicePaused() const { return impl_->devicePaused; }

void SdlAudio::StopMusic() {
    if (!impl_->Settle()) {
        // Forgetting the request keeps the music from starting once the device opens.
        impl_->pendingMusic.reset();
        return;
    }
    if (impl_->open) Mix_HaltMusic();
}

}  // namespace engine
