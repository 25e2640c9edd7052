#include <exception>
#include <iostream>
#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "game/GameApp.h"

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
    try {
        return tarvolin::RunGame(options, [&](const engine::Resources& resources, engine::Log& log)
                                              -> std::unique_ptr<engine::Backend> {
            if (options.headless) return std::make_unique<engine::HeadlessBackend>();
            engine::SdlBackend::Options sdl;
            sdl.resources = &resources;
            sdl.log = &log;
            if (options.windowWidth > 0) {
                sdl.width = options.windowWidth;
                sdl.height = options.windowHeight;
            }
            return std::make_unique<engine::SdlBackend>(sdl);
        });
    } catch (const std::exception& e) {
        std::cerr << "tarvolin: " << e.what() << "\n";
        return 1;
    }
}
