#pragma once

#include <filesystem>
#include <string>

#include "engine/backend/sdl/RgbaImage.h"

namespace engine {

// PNG files through SDL2_image.
class PngFile {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    static RgbaImage Load(const std::filesystem::path& file);
    // False, with the reason in `error`, when the file cannot be written.
    static bool Save(const RgbaImage& image, const std::filesystem::path& file,
                     std::string* error = nullptr);
};

}  // namespace engine
