/*
 * Checks the disk cache that keeps rasterised art between runs, first alone and then through the
 * SDL backend. A raster is stored under a hash of its art and a width, and a file that does not
 * fit its key or is damaged counts as a miss, so the caller can make and store it again. The tests
 * edit files and their times directly between Store and Find to stage damage, age and abandoned
 * writes. The backend test shows by colour whether art came from the cache or was rasterised.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/RasterCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"
#include "support/TempFolder.h"

using engine::RasterCache;
using engine::RgbaImage;

namespace {

// The bytes wrap around at 256, and different seeds give different pictures of the same size. The
// cast comes first so that the product is computed in size_t and not in int.
RgbaImage Picture(int w, int h, std::uint8_t seed) {
    RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    return image;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the test goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

int FilesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

struct RasterCacheTest : ::testing::Test {
    TempFolder folder;
    engine::Log log{engine::Log::Options{.file = {}, .toStderr = false, .capture = true}};
    // Declared after the folder and the log it uses, so it is built after them and destroyed
    // before them.
    RasterCache cache{{.folder = folder / "art", .log = &log}};
    const RasterCache::Key key{RasterCache::Hash("<svg>a</svg>"), 64};
    const RgbaImage image = Picture(64, 32, 1);
};

TEST_F(RasterCacheTest, AStoredRasterIsFoundOnlyForTheSameArtAndWidth) {
    EXPECT_FALSE(cache.Find(key)) << "nothing stored yet";
    cache.Store(key, image);
    const auto found = cache.Find(key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->width, 64);
    EXPECT_EQ(found->height, 32);
    EXPECT_EQ(found->pixels, image.pixels);

    EXPECT_FALSE(cache.Find({key.content, 65})) << "another width";
    EXPECT_FALSE(cache.Find({RasterCache::Hash("<svg>b</svg>"), 64})) << "changed art";
    EXPECT_NE(RasterCache::Hash("<svg>a</svg>"), RasterCache::Hash("<svg>a</svg> "));
    EXPECT_NE(RasterCache::Hash("<svg>a</svg>"), RasterCache::Hash("<svg>a</svg>", 1))
        << "another rasteriser";
    RasterCache another{{.folder = folder / "art"}};
    EXPECT_TRUE(another.Find(key)) << "a later run reads it back";
    EXPECT_TRUE(log.captured().empty());
}

// Each file is refused, never read as a picture, and a store puts a good one in its place.
TEST_F(RasterCacheTest, ADamagedShortOrForeignFileIsAMissAndIsRewritten) {
    cache.Store(key, image);
    const std::filesystem::path file = cache.FileFor(key);
    const std::string good = ReadAll(file);
    ASSERT_GT(good.size(), image.pixels.size());
    // The pixels are the tail of the file, so what is left over is the header. Offsets below are
    // counted from the start of the file or from this value.
    const size_t header = good.size() - image.pixels.size();

    const RasterCache::Key otherKey{RasterCache::Hash("other art"), 64};
    cache.Store(otherKey, Picture(64, 32, 9));
    const std::string otherArt = ReadAll(cache.FileFor(otherKey));

    auto withByte = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto withWord = [&](size_t at, std::uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // The cases break one rule at a time. The flipped pixel bit leaves the header and length
    // right, so the pixel bytes themselves must be checked. The file from other art is whole and
    // has the same width and height, so it can be refused only if the file records which art it
    // belongs to.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"header only", good.substr(0, header)},
        {"cut in the pixels", good.substr(0, good.size() - 1)},
        {"longer than its pixels", good + "x"},
        {"a pixel changed", withByte(header + 100, static_cast<char>(good[header + 100] ^ 0x40))},
        {"another magic", withByte(0, 'X')},
        {"another version", withWord(8, 99)},
        {"the height doubled", withWord(28, 64)},
        {"an absurd size", withWord(24, 1u << 30)},
        {"made from other art", otherArt},
        {"not a raster at all", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(file, c.bytes);
        EXPECT_FALSE(cache.Find(key));
        // Storing again over the bad file also gives the next case a clean start.
        cache.Store(key, image);
        const auto found = cache.Find(key);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pixels, image.pixels);
    }
    // The two files are those of key and otherKey.
    EXPECT_EQ(FilesIn(folder / "art"), 2) << "no temporary file is left behind";
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenOnlyCostsSpeed) {
    WriteAll(folder / "blocked", "a file where the cache folder would be");
    // The parent of this folder is a regular file, so the folder cannot be created. Both stores
    // fail, yet one message is expected, and Find is a plain miss.
    RasterCache blocked{{.folder = folder / "blocked" / "art", .log = &log}};
    blocked.Store(key, image);
    blocked.Store({key.content, 32}, Picture(32, 16, 3));
    EXPECT_FALSE(blocked.Find(key));
    ASSERT_EQ(log.captured().size(), 1u) << "said once";
    EXPECT_NE(log.captured()[0].text.find((folder / "blocked" / "art").string()), std::string::npos)
        << log.captured()[0].text;
    EXPECT_EQ(log.captured()[0].level, engine::LogLevel::Info) << "the game goes on";
}

TEST_F(RasterCacheTest, PastItsLimitTheRastersUsedLongestAgoGo) {
    // One file is counted as 8192 bytes of pixels plus 40, or 8232. The limit of two and a half
    // files is 20580, which holds two (16464) but not three (24696), so the third store must
    // remove one.
    const auto size = static_cast<std::uintmax_t>(image.pixels.size() + 40);
    RasterCache small{{.folder = folder / "art", .maxBytes = size * 5 / 2}};
    const RasterCache::Key a{1, 64}, b{2, 64}, c{3, 64};
    small.Store(a, image);
    small.Store(b, image);
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(small.FileFor(a), now - std::chrono::hours(3));
    std::filesystem::last_write_time(small.FileFor(b), now - std::chrono::hours(2));
    // By file time a is the oldest, at three hours against two for b. Find must renew that time;
    // otherwise storing c would remove a instead of b.
    ASSERT_TRUE(small.Find(a)) << "using a makes it the newest";
    small.Store(c, image);
    EXPECT_TRUE(std::filesystem::exists(small.FileFor(a)));
    EXPECT_FALSE(std::filesystem::exists(small.FileFor(b)));
    EXPECT_TRUE(std::filesystem::exists(small.FileFor(c)));
}

// A start killed while writing leaves its temporary file; it is never read as a raster, and
// the next start that writes removes it once it is clearly abandoned.
TEST_F(RasterCacheTest, TemporaryFilesAreNeverTakenAndOrphansAreSweptAway) {
    std::filesystem::create_directories(folder / "art");
    const std::string half = cache.FileFor(key).string() + ".tmp.999.1";
    const std::string writing = cache.FileFor(key).string() + ".tmp.998.1";
    WriteAll(half, "half a raster");
    WriteAll(writing, "another start is writing this");
    std::filesystem::last_write_time(
        half, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_FALSE(cache.Find(key));
    // The store is for width 32 while both temporary files belong to width 64, so the sweep has to
    // cover the folder and not just the file being written.
    cache.Store({key.content, 32}, Picture(32, 16, 3));
    EXPECT_FALSE(std::filesystem::exists(half));
    EXPECT_TRUE(std::filesystem::exists(writing)) << "a fresh one may still be in use";
}

// Through the backend: drawn SVG art is kept, read back by the next backend instead of being
// rasterised again, and art whose file changed is rasterised anew.
TEST(RasterCacheInBackend, DrawnArtIsReadBackAndChangedArtIsRasterisedAgain) {
    // The last argument 0 keeps a driver that is already set. This has to come before the first
    // backend is created.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempFolder assets, cacheFolder;
    auto svg = [](const char* colour) {
        return std::string(
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                   "<rect width=\"40\" height=\"40\" fill=\"") +
               colour + "\"/></svg>";
    };
    std::filesystem::create_directories(assets / "Art");
    assets.Write("Art/spot.svg", svg("#ff0000"));
    engine::Resources resources({assets.path()});
    // The colour at the middle of the canvas with the art drawn over all of it.
    auto draw = [&] {
        // A new backend for each call means that no texture stays in memory between draws; what
        // carries over is the cache folder and the resources.
        engine::SdlBackend backend({.width = 90,
                                    .height = 160,
                                    .hidden = true,
                                    .audio = false,
                                    .resources = &resources,
                                    .cacheFolder = cacheFolder.path()});
        backend.BeginFrame();
        engine::Renderer& renderer = *backend.renderer();
        renderer.DrawBackground(engine::Color::White());
        const int slot = renderer.LoadTexture("Art/spot", "test");
        renderer.DrawTexture(slot, engine::Affine2{}, {.size = {720, 1280}});
        const RgbaImage canvas = backend.ReadCanvas();
        backend.Present();
        return canvas.At(canvas.width / 2, canvas.height / 2);
    };
    auto rasters = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder / "art"))
            files.push_back(entry.path());
        return files;
    };

    EXPECT_EQ(draw(), (engine::Rgba{255, 0, 0, 255}));
    const auto first = rasters();
    ASSERT_EQ(first.size(), 1u);

    // Put blue under the same key: a backend that reads the cache draws blue.
    const std::string name = first[0].filename().string();
    // The file name is the hash in hex, then "-w", the width and a suffix. In a name like
    // 1f-w64.x, dash is 2 and dot is 6: the hash is the first 2 characters, and the width starts
    // at 4 and has 6 - 2 - 2 = 2 digits.
    const auto dash = name.find("-w"), dot = name.find('.');
    ASSERT_NE(dash, std::string::npos);
    const RasterCache::Key key{std::stoull(name.substr(0, dash), nullptr, 16),
                               std::stoi(name.substr(dash + 2, dot - dash - 2))};
    RasterCache cache({.folder = cacheFolder / "art"});
    const RgbaImage stored = *cache.Find(key);
    // Copying the stored raster keeps its width and height, so the replacement fits the same key;
    // only the colour bytes differ.
    RgbaImage blue = stored;
    for (size_t i = 0; i < blue.pixels.size(); i += 4) {
        blue.pixels[i] = 0;
        blue.pixels[i + 1] = 0;
        blue.pixels[i + 2] = 255;
        blue.pixels[i + 3] = 255;
    }
    cache.Store(key, blue);
    // The SVG on disk is still red, so blue can only have come from the cache.
    EXPECT_EQ(draw(), (engine::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(rasters().size(), 1u);

    assets.Write("Art/spot.svg", svg("#00ff00"));
    EXPECT_EQ(draw(), (engine::Rgba{0, 255, 0, 255}));
    // Changed art hashes to a new key and gets its own file; the blue raster stays under the old
    // one.
    EXPECT_EQ(rasters().size(), 2u);
}

}  // namespace
