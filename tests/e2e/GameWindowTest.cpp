#include <gtest/gtest.h>

#include "E2eSupport.h"
#include "engine/backend/sdl/PngFile.h"
#include "support/TempFolder.h"

namespace {

// The real game in a real window on a virtual display: a new player's first half second is the
// logo screen, and the screenshot of the last frame shows it.
TEST(GameWindowTest, ANewPlayerSeesTheLogo) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    TempFolder data;
    const auto shot = data / "shot.png";
    const auto run =
        e2e::RunUnderXvfb({TARVOLIN_BINARY_DIR "/tarvolin", "--unpaced", "--frames", "20", "--screenshot",
                           shot.string(), "--data-dir", (data / "save").string(), "--seed", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::RgbaImage image = engine::PngFile::Load(shot);
    const auto problems = e2e::LogoProblems(image);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << run.output;
}

}  // namespace
