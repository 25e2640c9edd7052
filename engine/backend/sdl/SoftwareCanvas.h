#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backend/headless/OffscreenCanvas.h"
#include "engine/backend/sdl/FontFiles.h"
#include "engine/scene/Math.h"

namespace engine {

class Log;
class Resources;

// The SDL renderer drawing in software into a picture in memory: no window, no display, the
// same drawing as the game's window. A headless run uses it to take screenshots.
class SoftwareCanvas final : public OffscreenCanvas {
public:
    struct Options {
        int width = 540;
        int height = 960;
        Vec2 referenceSize{720, 1280};
        const Resources* resources = nullptr;
        Log* log = nullptr;
        std::vector<std::filesystem::path> fontFolders = FontFiles::DefaultFolders();
    };

    // Throws BackendError when SDL cannot make the picture or its renderer.
    explicit SoftwareCanvas(Options options);
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    Renderer& renderer() override;
    void BeginFrame() override;
    void EndFrame() override;
    bool SavePng(const std::filesystem::path& png) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
