/*
 * Tests the helpers that the window tests stand on. Small shell scripts print back what a started
 * program receives, and a tiny picture with known pixels tests the region arithmetic. The last
 * test draws the logo screen in process and hands the picture to the logo checks, then gives them
 * one without the logo and one of noise, which they must reject.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RegisterEngineComponents.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

TEST(E2eSupportTest, RunCollectsOutputAndStatusWithoutAShell) {
    // The script is a single argument to a program that happens to be sh. The space and semicolon
    // in the probe value would break it apart if it were pasted into a command line.
    auto r = e2e::Run({"sh", "-c", "echo out; echo err >&2; echo \"$TARVOLIN_PROBE\"; exit 3"},
                      {{"TARVOLIN_PROBE", "a b;c"}});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.output.find("out"), std::string::npos);
    EXPECT_NE(r.output.find("err"), std::string::npos);
    EXPECT_NE(r.output.find("a b;c"), std::string::npos) << "values reach the program untouched";
    auto missing = e2e::Run({"tarvolin-no-such-program"});
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_NE(missing.output.find("cannot start tarvolin-no-such-program"), std::string::npos);
}

TEST(E2eSupportTest, ProgramsUnderXvfbGetADisplay) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    auto r = e2e::RunUnderXvfb({"sh", "-c", "echo \"display=$DISPLAY audio=$SDL_AUDIODRIVER\""});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Only the colon is matched, because xvfb-run -a picks whichever display number is free.
    EXPECT_NE(r.output.find("display=:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("audio=dummy"), std::string::npos) << r.output;
}

TEST(E2eSupportTest, SamplingReadsRegionsInFractionsFromTheTopLeft) {
    engine::RgbaImage image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 0)};
    for (int x = 0; x < 4; ++x) image.pixels[static_cast<size_t>(x) * 4] = 200;  // top row red
    const auto top = e2e::Sample(image, {0, 0, 1, 0.5f});
    EXPECT_EQ(top.pixels, 4);
    EXPECT_EQ(top.mean.r, 200);
    EXPECT_EQ(top.distinctColours, 1);
    // The default region is the whole picture: 4 of its 8 pixels are red, exactly 0.5. Two flat
    // colours still count as blank below.
    EXPECT_DOUBLE_EQ(e2e::Share(image, {}, [](engine::Rgba p) { return p.r == 200; }), 0.5);
    EXPECT_TRUE(e2e::LooksBlank(image));
    EXPECT_TRUE(e2e::LooksBlank({}));
}

// The logo checks hold for the logo screen as the engine draws it, and for nothing else.
TEST(E2eSupportTest, TheLogoChecksKnowTheLogoScreen) {
    // SDL reads this when its video starts, so it must be set before the backend is built.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Log log(engine::Log::Options{.file = {}, .toStderr = false, .capture = true});
    engine::Resources resources({TARVOLIN_SOURCE_DIR "/assets"});
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    engine::RegisterAnimationComponents(registry);
    engine::SdlBackend backend(
        {.hidden = true, .audio = false, .resources = &resources, .log = &log});
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    engine::TemplateStore templates(resources, registry);
    engine::LoadContext context(registry, &resources, "test");
    scene.Add(engine::LoadNode(
        nlohmann::json::parse(R"({"components": [{"type": "Camera", "background": "#1B2433"}]})"),
        context));
    engine::Node& canvas = scene.Add(engine::LoadNode(
        nlohmann::json::parse(R"({"components": [{"type": "Canvas"}]})"), context));
    engine::Node& logo = scene.Instantiate(templates.Load("Scene/LogoView"), &canvas);
    scene.Step(1.0f);  // past the logo's fade-in
    backend.BeginFrame();
    scene.Draw(*backend.renderer());
    backend.Present();
    const auto problems = e2e::LogoProblems(backend.ReadCanvas());
    // The message is evaluated only on failure, when there is a first problem to print.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Only the camera's background is left, and a blank picture must get that one complaint alone.
    logo.SetActive(false);
    backend.BeginFrame();
    scene.Draw(*backend.renderer());
    EXPECT_EQ(e2e::LogoProblems(backend.ReadCanvas()),
              std::vector<std::string>{"the picture is blank"});
    // A fixed formula gives the same picture on each run: pixel 0 is 0, 91, 182, 17 and pixel 1 is
    // 37, 128, 219, 54.
    engine::RgbaImage noise{90, 160, {}};
    for (int i = 0; i < 90 * 160; ++i)
        for (int c = 0; c < 4; ++c)
            noise.pixels.push_back(static_cast<std::uint8_t>((i * 37 + c * 91) % 256));
    EXPECT_GE(e2e::LogoProblems(noise).size(), 3u);
}

}  // namespace
