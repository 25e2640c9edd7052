#include "engine/backend/sdl/RasterCache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/backend/sdl/BackendLog.h"

namespace engine {

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr char kMagic[8] = {'T', 'V', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr std::uint32_t kVersion = 1;
// Larger than any texture a renderer takes; a header claiming more is damaged.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::string_view kExtension = ".raster";
constexpr std::string_view kTemporaryMark = ".tmp.";

// In the machine's own byte order: the cache never leaves the machine that wrote it.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::int32_t requestedWidth;
    std::uint64_t content;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// FNV-1a over eight bytes at a time: the pixels are megabytes and only need damage found, not
// a hash of quality; this runs several times faster than byte by byte.
std::uint64_t PixelChecksum(const std::uint8_t* pixels, size_t size) {
    std::uint64_t hash = RasterCache::kHashSeed;
    const size_t words = size / 8;
    for (size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i * 8, 8);
        hash = (hash ^ word) * kFnvPrime;
    }
    for (size_t i = words * 8; i < size; ++i) hash = (hash ^ pixels[i]) * kFnvPrime;
    return hash;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::uint64_t RasterCache::Hash(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return hash;
}

RasterCache::RasterCache(Options options) : options_(std::move(options)) {}

std::filesystem::path RasterCache::FileFor(const Key& key) const {
    return options_.folder /
           (Hex(key.content) + "-w" + std::to_string(key.width) + std::string(kExtension));
}

std::optional<RgbaImage> RasterCache::Find(const Key& key) {
    RgbaImage image;
    const bool found = FindInto(key, [&image](int width, int height) {
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return image.pixels.data();
    });
    if (!found) return std::nullopt;
    return image;
}

bool RasterCache::FindInto(const Key& key, const std::function<std::uint8_t*(int, int)>& place) {
    if (options_.folder.empty()) return false;
    const std::filesystem::path file = FileFor(key);
    FilePtr in(std::fopen(file.c_str(), "rb"));
    if (!in) return false;
    Header header;
    if (std::fread(&header, sizeof header, 1, in.get()) != 1) return false;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.content != key.content || header.requestedWidth != key.width || header.width == 0 ||
        header.height == 0 || header.width > kMaxSide || header.height > kMaxSide)
        return false;
    const size_t pixelBytes = size_t{header.width} * header.height * 4;
    std::error_code error;
    if (std::filesystem::file_size(file, error) != sizeof header + pixelBytes || error)
        return false;
    std::uint8_t* pixels = place(static_cast<int>(header.width), static_cast<int>(header.height));
    if (!pixels || std::fread(pixels, 1, pixelBytes, in.get()) != pixelBytes ||
        PixelChecksum(pixels, pixelBytes) != header.checksum)
        return false;
    // Its time is when it was last used: the oldest is the first to go when the folder is full.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), error);
    return true;
}

bool RasterCache::Writable() {
    if (failed_) return false;
    if (scanned_) return true;
    scanned_ = true;
    std::error_code error;
    std::filesystem::create_directories(options_.folder, error);
    if (error) {
        failed_ = true;
        LogBackendInfo(options_.log, "art cache " + options_.folder.string() + ": " +
                                         error.message() + "; art is rasterised at each start");
        return false;
    }
    Trim();
    return true;
}

void RasterCache::Store(const Key& key, const RgbaImage& image) {
    if (options_.folder.empty() || image.empty() ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4 ||
        static_cast<std::uint32_t>(image.width) > kMaxSide ||
        static_cast<std::uint32_t>(image.height) > kMaxSide || !Writable())
        return;
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.requestedWidth = key.width;
    header.content = key.content;
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    header.checksum = PixelChecksum(image.pixels.data(), image.pixels.size());

    const std::filesystem::path file = FileFor(key);
    // Unique to this process and this store, so two starts writing the same raster do not
    // write into one file; the rename that follows replaces the whole file at once.
    const std::filesystem::path temporary = file.string() + std::string(kTemporaryMark) +
                                            std::to_string(getpid()) + "." +
                                            std::to_string(++temporaries_);
    bool written = false;
    {
        FilePtr out(std::fopen(temporary.c_str(), "wb"));
        written = out && std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
                  std::fwrite(image.pixels.data(), 1, image.pixels.size(), out.get()) ==
                      image.pixels.size() &&
                  std::fclose(out.release()) == 0;
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, file, error);
    if (!written || error) {
        const std::string why = error ? error.message() : std::string(std::strerror(errno));
        std::filesystem::remove(temporary, error);
        failed_ = true;
        LogBackendInfo(options_.log, "art cache " + options_.folder.string() + ": cannot write (" +
                                         why + "); art is rasterised at each start");
        return;
    }
    bytes_ += sizeof header + image.pixels.size();
    if (bytes_ > options_.maxBytes) Trim();
}

// Counts the folder's rasters and removes the ones used longest ago while they are over the
// limit, and temporary files left by a start that was killed while writing.
void RasterCache::Trim() {
    struct Found {
        std::filesystem::path path;
        std::uintmax_t size;
        std::filesystem::file_time_type time;
    };
    std::vector<Found> rasters;
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(options_.folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const std::string name = it->path().filename().string();
        const auto time = it->last_write_time(fileError);
        if (fileError) continue;
        if (name.find(kTemporaryMark) != std::string::npos) {
            // Another start may be writing it right now; one left for minutes is an orphan.
            if (now - time > std::chrono::minutes(5))
                std::filesystem::remove(it->path(), fileError);
            continue;
        }
        if (!name.ends_with(kExtension)) continue;
        const auto size = it->file_size(fileError);
        if (!fileError) rasters.push_back({it->path(), size, time});
    }
    std::sort(rasters.begin(), rasters.end(),
              [](const Found& a, const Found& b) { return a.time < b.time; });
    std::uintmax_t total = 0;
    for (const Found& f : rasters) total += f.size;
    for (const Found& f : rasters) {
        if (total <= options_.maxBytes) break;
        std::error_code removeError;
        if (std::filesystem::remove(f.path, removeError)) total -= f.size;
    }
    bytes_ = total;
}

}  // namespace engine
