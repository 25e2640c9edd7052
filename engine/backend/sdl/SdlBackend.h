#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/RgbaImage.h"
#include "engine/scene/Math.h"

namespace engine {

class Log;
class Resources;

// The window, its renderer or the sound device cannot be opened.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop platform on SDL2: a resizable window showing the 720x1280 canvas scaled and
// letterboxed (black bars), mouse and touch as pointer events in canvas coordinates, the keys
// the game uses, frame pacing, screenshots and sound. It draws with the GPU when it can and in
// software otherwise, so it also runs under Xvfb or SDL_VIDEODRIVER=dummy.
class SdlBackend final : public Backend {
public:
    // Batched: sprites from atlas pages, consecutive draws of one texture in one geometry call.
    // Immediate: each sprite drawn as it comes. Automatic: batched on a GPU only.
    enum class Drawing { Automatic, Batched, Immediate };

    struct Options {
        std::string title = "Tarvolin";
        int width = 540;
        int height = 960;
        bool hidden = false;    // no visible window (tests, benchmarks)
        bool software = false;  // skip the hardware renderer
        bool vsync = false;     // the frame loop paces itself; vsync would fight a 40 fps target
        bool audio = true;      // false: a silent device, SDL_mixer is not opened
        Drawing drawing = Drawing::Automatic;
        Vec2 referenceSize{720, 1280};
        const Resources* resources = nullptr;
        Log* log = nullptr;
        // Where rasterised art is kept between runs; empty keeps none.
        std::filesystem::path cacheFolder = {};
        std::vector<std::filesystem::path> fontFolders = FontFiles::DefaultFolders();
    };

    // Throws BackendError when no window or renderer opens, FontError when a font is missing.
    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool PollEvents(Input& input) override;
    Renderer* renderer() override;
    void BeginFrame() override;
    void Present() override;
    double NowSeconds() override;
    void WaitUntil(double seconds) override;
    void SetKeepAwake(bool keepAwake) override;
    Audio& audio() override;
    // Writes the canvas of the last drawn frame (without the black bars) as PNG.
    bool SaveScreenshot(const std::filesystem::path& png) override;
    bool SetClipboardText(const std::string& text) override;

    void SetWindowSize(int width, int height);
    std::string rendererName() const;
    // The canvas of the frame being drawn (in software also of the last one presented) at the
    // size it is shown in the window.
    RgbaImage ReadCanvas();
    RenderStats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
