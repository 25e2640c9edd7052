#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/RgbaImage.h"

namespace e2e {

struct CommandResult {
    int exitCode = -1;   // the program's status; 128 + n when killed by signal n
    std::string output;  // standard output and standard error together
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs a program without a shell, waits for it and collects what it printed. The program is
// stopped after `timeoutSeconds`.
CommandResult Run(const std::vector<std::string>& argv, const Environment& env = {},
                  int timeoutSeconds = 120);

// Runs a program on a fresh virtual X display with a 720x1280 screen (xvfb-run -a), with sound
// on SDL's dummy driver.
CommandResult RunUnderXvfb(const std::vector<std::string>& argv, Environment env = {},
                           int timeoutSeconds = 120);

// Whether xvfb-run can be found on PATH.
bool XvfbAvailable();

// A part of a picture given in fractions of its width and height, from the top left.
struct Region {
    float left = 0, top = 0, right = 1, bottom = 1;
};

struct RegionStats {
    engine::Rgba mean;
    int pixels = 0;
    int distinctColours = 0;
};

RegionStats Sample(const engine::RgbaImage& image, Region region);
// The share (0..1) of the region's pixels for which `test` holds.
template <class Test>
double Share(const engine::RgbaImage& image, Region region, Test test);

// A picture of one flat colour, or nearly so, shows nothing.
bool LooksBlank(const engine::RgbaImage& image);

// Pixel tests for the logo screen's colours.
bool IsSkyBlue(engine::Rgba p);
bool IsSteelGrey(engine::Rgba p);
bool IsWarm(engine::Rgba p);  // the emblem's orange and yellow
bool IsNearWhite(engine::Rgba p);

// What is wrong with a picture that should show the logo screen: sky blue at the top, the
// steel emblem with its warm star above the middle, the white title under it. Empty when it
// looks right.
std::vector<std::string> LogoProblems(const engine::RgbaImage& image);

template <class Test>
double Share(const engine::RgbaImage& image, Region region, Test test) {
    const int x0 = static_cast<int>(region.left * image.width),
              x1 = static_cast<int>(region.right * image.width);
    const int y0 = static_cast<int>(region.top * image.height),
              y1 = static_cast<int>(region.bottom * image.height);
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) hits += test(image.At(x, y)) ? 1 : 0;
    return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

}  // namespace e2e
