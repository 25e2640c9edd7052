#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/backend/sdl/RgbaImage.h"

namespace engine {

class Log;

// Rasterised art kept on disk between runs, so a start does not rasterise the same SVG at the
// same size again. A file holds one raster: a header naming what it was made from and its size,
// a checksum of its pixels, and the pixels as RGBA. A file that is missing, short, damaged or
// made from other art is a miss and is written anew; a folder that cannot be written only
// costs speed. Files are written under a temporary name and renamed into place, so a reader
// never sees a half-written one. Past `maxBytes` the files used longest ago are removed.
class RasterCache {
public:
    // What a raster is made from: the art's content (see Hash) and the width it was asked at,
    // 0 for the art's own size.
    struct Key {
        std::uint64_t content = 0;
        int width = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    struct Options {
        std::filesystem::path folder;
        std::uintmax_t maxBytes = 64u << 20;
        Log* log = nullptr;
    };

    // FNV-1a, 64 bits; `seed` lets the caller fold in what else decides the picture (the
    // rasteriser's version), so a new rasteriser never reads an old raster.
    static constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
    static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = kHashSeed);

    explicit RasterCache(Options options);

    // The stored raster of `key`, or nothing when there is none that can be trusted.
    std::optional<RgbaImage> Find(const Key& key);
    // The same raster read straight into memory that `place(width, height)` gives for it: rows
    // of width * 4 bytes, one after another (null declines). False when there is none that can
    // be trusted; the memory may have been written to by then.
    bool FindInto(const Key& key, const std::function<std::uint8_t*(int, int)>& place);
    // Best effort: a failure is said once in the log and later stores are skipped.
    void Store(const Key& key, const RgbaImage& image);

    std::filesystem::path FileFor(const Key& key) const;
    const std::filesystem::path& folder() const { return options_.folder; }

private:
    void Trim();
    bool Writable();

    Options options_;
    bool scanned_ = false;
    bool failed_ = false;
    std::uintmax_t bytes_ = 0;  // of the files in the folder, once scanned
    unsigned long temporaries_ = 0;
};

}  // namespace engine
