#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "game/services/PluginManager.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using tarvolin::PluginManager;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("tarvolin-services-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    std::string Read(const char* name) const {
        std::ifstream in(path / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(Screenshots, AreNamedAfterTheLocalMomentTheyWereTaken) {
    EXPECT_EQ(PluginManager::ScreenshotFileName({2024, 3, 5, 9, 5, 7, 0}), "QZV_2024_03_05_090507.png");
    EXPECT_EQ(PluginManager::ScreenshotFileName({2026, 12, 23, 23, 59, 1, 999}), "QZV_2026_12_23_235901.png");
}

TEST(Analytics, EventsAreAppendedAsJsonLinesInTheDataFolder) {
    Folder folder;
    tarvolintest::GameHarness game;
    game.SetDataFolder(folder.path);
    game.Boot();
    PluginManager::instance().PostGameStartEvent();
    PluginManager::instance().PostItemUseEvent(2);
    const std::string text = folder.Read("analytics.jsonl");
    EXPECT_NE(text.find(R"("event":"GameStart","parameters":{"start":1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("event":"Item2","parameters":{"item2":1})"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(Screenshots, TheKeyAsksForAPictureOnlyInTheDevelopmentEnvironment) {
    Folder folder;
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        tarvolintest::GameHarness game(development);
        game.SetDataFolder(folder.path);
        game.Boot();
        game.Frames(2);
        game.PressKey(engine::Key::A);
        game.Frames(1);
        // The headless backend has no picture to give, so the capture it was asked for is logged.
        EXPECT_EQ(game.Logged("could not save the screenshot " + (folder.path / "QZV_").string()), development);
    }
}

}  // namespace
