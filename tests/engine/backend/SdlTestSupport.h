#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "engine/backend/sdl/RgbaImage.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "support/TempFolder.h"

// An SDL backend on the dummy video driver (no display needed) with a hidden 360x640 window,
// i.e. the canvas at half size, assets in a temporary folder and a log the test can read.
class SdlFixture : public ::testing::Test {
protected:
    // A driver chosen by whoever runs the tests (x11 under Xvfb, for the GPU path) is kept.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    void SetUp() override {
        resources =
            std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{assets.path()});
        backend = std::make_unique<engine::SdlBackend>(
            engine::SdlBackend::Options{.width = 360,
                                        .height = 640,
                                        .hidden = true,
                                        .audio = false,
                                        .drawing = drawing,
                                        .resources = resources.get(),
                                        .log = &log});
    }

    // Draws one frame of the scene and reads the canvas back before it is shown, as the
    // application takes screenshots: on a GPU the picture is not kept after Present.
    engine::RgbaImage Frame() {
        backend->BeginFrame();
        f.scene.Draw(*backend->renderer());
        engine::RgbaImage image = backend->ReadCanvas();
        backend->Present();
        return image;
    }

    std::filesystem::path WriteAsset(const std::string& name, const std::string& content) {
        std::filesystem::create_directories((assets.path() / name).parent_path());
        return assets.Write(name, content);
    }

    int ErrorCount() const { return ErrorsMentioning(""); }
    int ErrorsMentioning(const std::string& word) const {
        int n = 0;
        for (const auto& line : log.captured())
            if (line.level == engine::LogLevel::Error && line.text.find(word) != std::string::npos)
                ++n;
        return n;
    }

    // How sprites go to SDL; the drawing tests run in both ways.
    engine::SdlBackend::Drawing drawing = engine::SdlBackend::Drawing::Automatic;
    TempFolder assets;
    engine::Log log{engine::Log::Options{.file = {}, .toStderr = false, .capture = true}};
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::SdlBackend> backend;
    SceneFixture f;
};

// Within a few steps of 255 per channel, for edges smoothed by filtering.
inline bool Near(engine::Rgba a, engine::Rgba b, int tolerance = 8) {
    auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

constexpr engine::Rgba kWhite{255, 255, 255, 255};
constexpr engine::Rgba kRed{255, 0, 0, 255};
constexpr engine::Rgba kGreen{0, 255, 0, 255};
constexpr engine::Rgba kBlue{0, 0, 255, 255};
