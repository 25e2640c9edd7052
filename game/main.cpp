#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/DisplayProbe.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "game/GameApp.h"
#include "game/GameRun.h"
#include "game/StartupSplash.h"

namespace {

// A screenshot that cannot be written is found before the run, not after it.
bool ScreenshotFolderUsable(const std::filesystem::path& png) {
    std::error_code error;
    const std::filesystem::path folder = png.parent_path().empty() ? "." : png.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << "tarvolin: cannot write the screenshot " << png.string() << ": no folder "
                  << folder.string() << "\n";
        return false;
    }
    if (std::filesystem::is_directory(png, error)) {
        std::cerr << "tarvolin: cannot write the screenshot " << png.string()
                  << ": it is a folder\n";
        return false;
    }
    return true;
}

// Whether the run wrote its screenshot: the file exists and was written since `since`.
bool ScreenshotWritten(const std::filesystem::path& png, std::filesystem::file_time_type since) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(png, error);
    return !error && written >= since && std::filesystem::file_size(png, error) > 0 && !error;
}

// Rasterised art can always be made again, so it goes where the desktop keeps caches
// ($XDG_CACHE_HOME, else ~/.cache), which backups skip and cleaners may empty, and not among the
// player's own files. A run on a folder of its own (--data-dir: tests, a second profile, a copy
// on a stick) keeps it in that folder's cache/ and touches nothing else.
std::filesystem::path CacheFolder(const tarvolin::GameOptions& options) {
    if (options.dataDir && !options.dataDir->empty())
        return std::filesystem::absolute(*options.dataDir) / "cache";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tarvolin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "tarvolin";
    return {};
}

std::unique_ptr<engine::Backend> MakeBackend(const tarvolin::GameOptions& options,
                                             const engine::Resources& resources, engine::Log& log) {
    if (options.headless) {
        engine::HeadlessBackend::Options headless;
        // A run with no end keeps real time, as a window does; a scripted one runs at once.
        headless.realTime = options.frames <= 0 && options.replay.empty();
        // Pictures are drawn only when one is asked for: a plain headless run draws nothing.
        if (!options.screenshot.empty()) {
            engine::SoftwareCanvas::Options canvas;
            canvas.resources = &resources;
            canvas.log = &log;
            if (options.windowWidth > 0) {
                canvas.width = options.windowWidth;
                canvas.height = options.windowHeight;
            }
            headless.canvas = std::make_shared<engine::SoftwareCanvas>(canvas);
            headless.drawOnlyScreenshots = true;
        }
        return std::make_unique<engine::HeadlessBackend>(headless);
    }
    engine::SdlBackend::Options sdl;
    sdl.resources = &resources;
    sdl.log = &log;
    sdl.cacheFolder = CacheFolder(options);
    if (options.windowWidth > 0) {
        sdl.width = options.windowWidth;
        sdl.height = options.windowHeight;
    }
    auto backend = std::make_unique<engine::SdlBackend>(sdl);
    tarvolin::ShowStartupSplash(*backend);
    return backend;
}

}  // namespace

int main(int argc, char** argv) {
    tarvolin::GameOptions options;
    try {
        options = tarvolin::ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tarvolin: " << e.what() << "\n" << tarvolin::GameUsage();
        return 2;
    }
    if (options.help) {
        std::cout << tarvolin::GameUsage();
        return 0;
    }
    if (!options.headless && !engine::DisplayAvailable()) {
        std::cerr << "tarvolin: no display: run with --headless, or under a desktop\n";
        return 1;
    }
    if (!options.screenshot.empty() && !ScreenshotFolderUsable(options.screenshot)) return 1;
    // Less a margin for file systems that keep times in whole seconds.
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    try {
        tarvolin::GameRun run(options, [&](const engine::Resources& resources, engine::Log& log) {
            return MakeBackend(options, resources, log);
        });
        int status = run.Play();
        // Only a run with a frame budget reaches the frame the screenshot is taken at.
        if (status == 0 && !options.screenshot.empty() && options.frames > 0 &&
            !ScreenshotWritten(options.screenshot, started)) {
            std::cerr << "tarvolin: could not write the screenshot " << options.screenshot.string()
                      << "\n";
            status = 1;
        }
        run.EndProcess(status);
    } catch (const std::exception& e) {
        std::cerr << "tarvolin: " << e.what() << "\n";
        return 1;
    }
}
