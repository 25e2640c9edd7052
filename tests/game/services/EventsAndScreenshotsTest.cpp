#include <gtest/gtest.h>

#include <string>

#include "game/services/PluginManager.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

using tarvolin::PluginManager;

TEST(Screenshots, AreNamedAfterTheLocalMomentTheyWereTaken) {
    EXPECT_EQ(PluginManager::ScreenshotFileName({2024, 3, 5, 9, 5, 7, 0}),
              "QZV_2024_03_05_090507.png");
    // The seventh field neither shows in the name nor rounds the second up: with 999 there, second
    // 1 is still written 01.
    EXPECT_EQ(PluginManager::ScreenshotFileName({2026, 12, 23, 23, 59, 1, 999}),
              "QZV_2026_12_23_235901.png");
}

TEST(Analytics, EventsAreAppendedAsJsonLinesInTheDataFolderAlsoInTheDevelopmentEnvironment) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        // A new folder for each pass keeps the first pass's lines out of the second pass's count.
        TempFolder folder;
        tarvolintest::GameHarness game(development);
        game.SetDataFolder(folder.path());
        game.Boot();
        PluginManager::instance().PostGameStartEvent();
        PluginManager::instance().PostItemUseEvent(2);
        const std::string text = folder.Read("analytics.jsonl");
        EXPECT_NE(text.find(R"("event":"GameStart","parameters":{"start":1})"), std::string::npos)
            << text;
        EXPECT_NE(text.find(R"("event":"Item2","parameters":{"item2":1})"), std::string::npos)
            << text;
        // Two posts give exactly two line ends, so booting writes no event of its own.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    }
}

// A game left running for weeks keeps a bounded file: past its size it moves aside once.
TEST(Analytics, AFileGrownPastItsSizeMovesAsideAndANewOneStarts) {
    TempFolder folder;
    tarvolintest::GameHarness game;
    game.SetDataFolder(folder.path());
    game.Boot();
    folder.Write("analytics.jsonl", std::string(PluginManager::kAnalyticsFileBytes + 1, 'x'));
    PluginManager::instance().PostGameStartEvent();
    EXPECT_EQ(std::filesystem::file_size(folder / "analytics.jsonl.old"),
              PluginManager::kAnalyticsFileBytes + 1);
    const std::string text = folder.Read("analytics.jsonl");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "a new file with the new event";
    PluginManager::instance().PostItemUseEvent(0);
    const std::string more = folder.Read("analytics.jsonl");
    EXPECT_EQ(std::count(more.begin(), more.end(), '\n'), 2) << "appended to the new file";
}

TEST(Screenshots, TheKeyAsksForAPictureOnlyInTheDevelopmentEnvironment) {
    TempFolder folder;
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        tarvolintest::GameHarness game(development);
        game.SetDataFolder(folder.path());
        game.Boot();
        game.Frames(2);
        game.PressKey(engine::Key::A);
        game.Frames(1);
        // The headless backend has no picture to give, so the capture it was asked for is logged.
        EXPECT_EQ(game.Logged("could not save the screenshot " + (folder / "QZV_").string()),
                  development);
    }
}

TEST(Sharing, ALinkOrAScreenshotGoesToTheClipboardAndTheLogOnTheDeviceOnly) {
    TempFolder folder;
    const std::string link = "https://tarvolin.example/store";
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        tarvolintest::GameHarness game(development);
        game.SetDataFolder(folder.path());
        game.Boot();
        game.Frames(1);
        PluginManager::instance().ShareLink(link);
        game.Frames(1);
        EXPECT_EQ(game.backend().clipboardText(), development ? "" : link);
        EXPECT_EQ(game.Logged("copied to the clipboard: " + link), !development);

        PluginManager::instance().ShareScreenshotWithText("강철을 모았어요");
        game.Frames(1);
        const std::string picture = (folder / PluginManager::instance().ScreenshotName).string();
        EXPECT_EQ(PluginManager::instance().ScreenshotName.rfind("QZV_", 0), 0u);
        // The picture's path comes first, then a line break and the text. In development the
        // clipboard is still empty after both shares.
        EXPECT_EQ(game.backend().clipboardText(), development ? "" : picture + "\n강철을 모았어요");
    }
}

}  // namespace
