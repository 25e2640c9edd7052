#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Audio;
class Input;
class Renderer;

// What the application loop needs of a platform: events, drawing, a clock, sound.
// The SDL backend opens a window; the headless backend runs on a fake clock without one.
class Backend {
public:
    virtual ~Backend() = default;

    // Moves pending platform events into `input`; false once the user asked to quit.
    virtual bool PollEvents(Input& input) = 0;
    virtual Renderer* renderer() = 0;  // null when nothing is drawn
    virtual void BeginFrame() {}
    virtual void Present() {}
    virtual double NowSeconds() = 0;             // monotonic
    virtual void WaitUntil(double seconds) = 0;  // frame pacing
    virtual void SetKeepAwake(bool /*keepAwake*/) {}
    virtual Audio& audio() = 0;
    virtual bool SaveScreenshot(const std::filesystem::path& /*png*/) { return false; }
    // True when nobody sees the frames, so only those a screenshot is taken of need drawing.
    virtual bool DrawsOnlyScreenshots() const { return false; }
    // Puts text on the system clipboard; false when the platform has none or refused it.
    virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
};

}  // namespace engine
