/*
 * Moves pictures between image files and tightly packed RGBA memory, with SDL surfaces as the step
 * between.
 */
#include "engine/backend/sdl/PngFile.h"

#include <cstring>
#include <stdexcept>

#include "engine/backend/sdl/SdlHandles.h"

namespace engine {

RgbaImage PngFile::Load(const std::filesystem::path& file) {
    sdl::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
    // RGBA32 means the bytes lie in the order R, G, B, A on machines of either byte order, which
    // is what RgbaImage holds.
    sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    const auto row = static_cast<size_t>(rgba->w) * 4;
    // Surface rows may be padded to a larger pitch, so each is copied alone into the packed
    // buffer.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * row,
                    static_cast<const Uint8*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    row);
    return image;
}

bool PngFile::Save(const RgbaImage& image, const std::filesystem::path& file, std::string* error) {
    if (image.empty()) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // The surface borrows the image's pixels without copying or changing them, hence the
    // const_cast; they must hold width * height * 4 bytes.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        // IMG_GetError is SDL's own error text, so it covers a failed surface as well.
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
