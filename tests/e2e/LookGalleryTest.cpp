// Every look the tables can show, drawn by the game's own renderer in software (no display), one
// sheet of cells per family, compared with the kept pictures under reference/looks/. A drawing
// that breaks, loses a part or is cut by its canvas changes its cell and fails here.
//
// After a deliberate change to the art, write new references with
//   TARVOLIN_UPDATE_REFERENCES=1 build/tests/test_e2e --gtest_filter='LookGallery*'
// and look at them before keeping them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "engine/scene/Resources.h"

namespace {

namespace fs = std::filesystem;

struct Family {
    const char* folder;  // under assets/Art
    int cell;            // a cell's side in pixels; each drawing is fitted into it
    int columns;
};

constexpr Family kFamilies[] = {
    {"HeroCostume", 56, 6},  {"HeroWeapon", 56, 6}, {"HeroBullet", 36, 10}, {"Weapon", 32, 11},
    {"WeaponBullet", 28, 8}, {"SteelSheet", 56, 6}, {"LastWeapon", 56, 6},
};

std::vector<std::string> Drawings(const Family& family) {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TARVOLIN_SOURCE_DIR) / "assets" / "Art" / family.folder))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Draws the family's drawings into cells on a mid grey, where a clipped glow shows as a square.
engine::RgbaImage DrawGallery(const Family& family, const fs::path& png) {
    const std::vector<std::string> names = Drawings(family);
    const int rows = (static_cast<int>(names.size()) + family.columns - 1) / family.columns;
    const int width = family.cell * family.columns, height = family.cell * rows;
    engine::Resources resources({fs::path(TARVOLIN_SOURCE_DIR) / "assets"});
    engine::SoftwareCanvas canvas(
        {.width = width,
         .height = height,
         .referenceSize = {static_cast<float>(width), static_cast<float>(height)},
         .resources = &resources});
    engine::Renderer& renderer = canvas.renderer();
    canvas.BeginFrame();
    renderer.DrawBackground({0.5f, 0.5f, 0.5f, 1});
    for (size_t i = 0; i < names.size(); ++i) {
        const int slot =
            renderer.LoadTexture(std::string("Art/") + family.folder + "/" + names[i], "gallery");
        const engine::Vec2 size = renderer.TextureSize(slot);
        EXPECT_GT(size.x, 0) << family.folder << "/" << names[i] << " did not load";
        if (size.x <= 0) continue;
        const float fit = static_cast<float>(family.cell) / std::max(size.x, size.y);
        const int col = static_cast<int>(i) % family.columns,
                  row = static_cast<int>(i) / family.columns;
        // World units are pixels here, with the origin at the picture's centre and y up.
        const engine::Vec2 centre{
            (static_cast<float>(col) + 0.5f) * static_cast<float>(family.cell) -
                static_cast<float>(width) / 2,
            static_cast<float>(height) / 2 -
                (static_cast<float>(row) + 0.5f) * static_cast<float>(family.cell)};
        renderer.DrawTexture(slot, engine::Affine2::Compose(centre, 0, {1, 1}),
                             {.size = size * fit});
    }
    EXPECT_TRUE(canvas.SavePng(png));
    canvas.EndFrame();
    return engine::PngFile::Load(png);
}

// The share of pixels whose colour moved more than a rasteriser's rounding would. A cut glow
// changes its corners by less than a tenth, so the bar is low.
constexpr int kRounding = 12;
double ChangedShare(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    long changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Rgba p = a.At(x, y), q = b.At(x, y);
            const int most =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (most > kRounding) ++changed;
        }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

TEST(LookGallery, EveryLookOfEveryFamilyDrawsAsItsKeptPicture) {
    const fs::path references =
        fs::path(TARVOLIN_SOURCE_DIR) / "tests" / "e2e" / "reference" / "looks";
    const bool update = std::getenv("TARVOLIN_UPDATE_REFERENCES") != nullptr;
    // Kept after the run, so a failure's sheet can be looked at beside its reference.
    const fs::path out = fs::path(TARVOLIN_BINARY_DIR) / "look-gallery";
    fs::create_directories(out);
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.folder);
        const fs::path drawn = out / (std::string(family.folder) + ".png");
        const engine::RgbaImage image = DrawGallery(family, drawn);
        const fs::path kept = references / (std::string(family.folder) + ".png");
        if (update) {
            fs::create_directories(references);
            fs::copy_file(drawn, kept, fs::copy_options::overwrite_existing);
            continue;
        }
        ASSERT_TRUE(fs::exists(kept)) << kept << " is missing: see the top of this file";
        const engine::RgbaImage reference = engine::PngFile::Load(kept);
        ASSERT_EQ(image.width, reference.width) << "a drawing was added or removed";
        ASSERT_EQ(image.height, reference.height) << "a drawing was added or removed";
        EXPECT_LT(ChangedShare(image, reference), 0.002)
            << "the drawings differ from " << kept << "; the new sheet is " << drawn;
    }
}

}  // namespace
