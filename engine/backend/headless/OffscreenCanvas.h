#pragma once

#include <filesystem>

namespace engine {

class Renderer;

// A picture in memory that a windowless run draws into, so it can still save what it shows.
// The headless backend knows it only by this face; a real renderer lives behind it.
class OffscreenCanvas {
public:
    virtual ~OffscreenCanvas() = default;
    virtual Renderer& renderer() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // False, with the reason already reported, when the file cannot be written.
    virtual bool SavePng(const std::filesystem::path& png) = 0;
};

}  // namespace engine
