#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "engine/backend/sdl/PngFile.h"
#include "support/TempFolder.h"

namespace {

const std::string kGame = TARVOLIN_BINARY_DIR "/tarvolin";

bool Says(const e2e::CommandResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

TEST(CommandLine, EveryBadValueIsRefusedAtOnceWithAMessageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--taps-per-second", "inf"}, "from 0 to 1000"},
        {{"--taps-per-second", "nan"}, "from 0 to 1000"},
        {{"--taps-per-second", "1e9"}, "from 0 to 1000"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--window", "10x10"}, "from 90 to 16384"},
        {{"--no-such-option"}, "unknown option"},
        {{"--data-dir", ""}, "needs a folder"},
        {{"--screenshot", "shot.png"}, "--screenshot needs --frames"},
        {{"--unpaced"}, "--unpaced needs --frames"},
        // A replay plays its recording's own seed, input and length.
        {{"--replay", "run.txt", "--seed", "3"}, "--seed cannot go with it"},
        {{"--replay", "run.txt", "--frames", "30"}, "--frames cannot go with it"},
        {{"--replay", "run.txt", "--taps-per-second", "2"}, "--taps-per-second cannot go with it"},
        {{"--replay", "run.txt", "--press", "5:GameView/ButtonMenu"}, "--press cannot go with it"},
        {{"--replay", "run.txt", "--record-input", "again.txt"},
         "--record-input cannot go with it"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {kGame, "--headless"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto run = e2e::Run(argv, {}, 20);
        EXPECT_EQ(run.exitCode, 2) << c.args[0] << ": " << run.output;
        EXPECT_TRUE(Says(run, c.says)) << c.args[0] << ": " << run.output;
    }
}

TEST(CommandLine, AScriptedPressThatCannotBeMadeFailsTheRunAndSaysWhy) {
    TempFolder data;
    const struct {
        const char* press;
        const char* says;
    } cases[] = {
        {"5:GameView/NoSuchButton", "there is no such control"},
        {"5:UpgradeView/ButtonClose", "the control is not shown at that frame"},
    };
    for (const auto& c : cases) {
        const auto run = e2e::Run({kGame, "--headless", "--frames", "20", "--press", c.press,
                                   "--data-dir", (data / "save").string()},
                                  {}, 30);
        EXPECT_EQ(run.exitCode, 1) << c.press << ": " << run.output;
        EXPECT_TRUE(Says(run, c.says)) << c.press << ": " << run.output;
    }
}

// With no end, a headless run keeps real time as a window does, instead of adding hours of play
// to the save in seconds: a second of it is some forty frames.
TEST(CommandLine, AHeadlessRunWithNoEndKeepsRealTime) {
    TempFolder data;
    const auto run = e2e::Run({"timeout", "--preserve-status", "-s", "TERM", "1", kGame,
                               "--headless", "--data-dir", (data / "save").string()},
                              {}, 30);
    ASSERT_EQ(run.exitCode, 0) << "a SIGTERM ends the run with its quit save: " << run.output;
    const auto at = run.output.find("quit after ");
    ASSERT_NE(at, std::string::npos) << run.output;
    const long frames = std::stol(run.output.substr(at + 11));
    EXPECT_GT(frames, 10) << run.output;
    EXPECT_LT(frames, 160) << "at most a few seconds' worth: " << run.output;
}

// A store that cannot be read stops the game with the way back named, and is left as it was.
TEST(CommandLine, AStoreThatCannotBeReadNamesTheRecordsToolsCure) {
    TempFolder data;
    std::filesystem::create_directories(data / "save");
    const std::string garbage(40000, '\x5a');
    data.Write("save/prefs.sqlite3", garbage);
    const auto run = e2e::Run(
        {kGame, "--headless", "--frames", "5", "--data-dir", (data / "save").string()}, {}, 30);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Says(run, "backups` lists the kept copies")) << run.output;
    EXPECT_TRUE(Says(run, "restore ID` brings one back")) << run.output;
    EXPECT_EQ(data.Read("save/prefs.sqlite3"), garbage) << "nothing is changed";
}

TEST(CommandLine, AHeadlessRunDrawsItsScreenshotWithoutAnyDisplay) {
    TempFolder data;
    const auto shot = data / "field.png";
    // The empty display variables replace inherited ones, so a developer's own desktop cannot help
    // the run pass.
    const auto run =
        e2e::Run({kGame, "--headless", "--frames", "200", "--taps-per-second", "8", "--window",
                  "270x480", "--data-dir", (data / "save").string(), "--screenshot", shot.string()},
                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 60);
    // An assertion, because without a successful run there may be no picture to load below.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::RgbaImage image = engine::PngFile::Load(shot);
    EXPECT_EQ(image.width, 270);
    EXPECT_EQ(image.height, 480);
    EXPECT_FALSE(e2e::LooksBlank(image));
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempFolder data;
    // Two ways to fail: a file in a folder that does not exist, and a path that is itself a
    // folder.
    for (const auto& target : {data / "missing" / "shot.png", data.path()}) {
        const auto run = e2e::Run({kGame, "--headless", "--frames", "5", "--data-dir",
                                   (data / "save").string(), "--screenshot", target.string()},
                                  {}, 30);
        EXPECT_EQ(run.exitCode, 1) << target << ": " << run.output;
        EXPECT_TRUE(Says(run, "cannot write the screenshot")) << run.output;
    }
}

TEST(CommandLine, WithoutADisplayTheWindowedGameStopsAndSaysWhy) {
    TempFolder data;
    const auto run =
        e2e::Run({kGame, "--frames", "5", "--data-dir", (data / "save").string()},
                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 30);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The whole output is compared, standard output and error together, so one extra line from a
    // library fails the test.
    EXPECT_EQ(run.output, "tarvolin: no display: run with --headless, or under a desktop\n");
}

// The sound library's own chatter about a missing device stays out of the output: a card that
// does not exist makes ALSA print its lines on any machine.
TEST(CommandLine, WithoutASoundDeviceTheGameSaysSoInOneLine) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    TempFolder data;
    // Names xvfb-run itself because RunUnderXvfb adds the dummy audio driver, and this test needs
    // ALSA to be tried.
    const auto run =
        e2e::Run({"xvfb-run", "-a", kGame, "--frames", "5", "--data-dir", (data / "save").string()},
                 {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99,0"}}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Says(run, "sound: no audio device")) << run.output;
    EXPECT_FALSE(Says(run, "ALSA lib")) << run.output;
}

}  // namespace
