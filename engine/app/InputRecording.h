#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/Input.h"

namespace engine {

// Everything that reached the scene during a run, frame by frame, with the seed and the length
// of the run: with the same build and assets, playing it back gives the same run.
struct InputRecording {
    struct Event {
        enum class Kind { Pointer, KeyPress, KeyRelease, Wheel } kind = Kind::Pointer;
        long frame = 0;
        PointerEvent pointer;  // for Pointer
        Key key = Key::Other;  // for KeyPress and KeyRelease
        WheelEvent wheel{};    // for Wheel
    };

    std::uint64_t seed = 0;
    long frames = 0;
    // What the run started from (the caller's digest of its saved state); empty when unknown.
    std::string start;
    std::vector<Event> events;  // in frame order, and within a frame in the order they came

    // A line-based text file; floats are written so that they read back to the same bits.
    // Both throw std::runtime_error naming the file (and the line when reading).
    void Save(const std::filesystem::path& file) const;
    static InputRecording Load(const std::filesystem::path& file);
    std::string ToText() const;
    static InputRecording FromText(const std::string& text, const std::string& where);
};

// Writes down the input each frame is about to see, whoever pushed it (the platform or a script).
class InputRecorder final : public FrameInputHook {
public:
    explicit InputRecorder(InputRecording& into) : into_(into) {}
    void BeforeFrame(long frame, Input& input) override;

private:
    InputRecording& into_;
};

// Gives each frame the recorded input in place of the platform's.
class InputReplayer final : public FrameInputHook {
public:
    explicit InputReplayer(const InputRecording& from) : from_(from) {}
    bool ReplacesLiveInput() const override { return true; }
    void BeforeFrame(long frame, Input& input) override;

private:
    const InputRecording& from_;
    size_t next_ = 0;
};

}  // namespace engine
