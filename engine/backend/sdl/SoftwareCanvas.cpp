/*
 * Draws frames into a memory surface and writes the letterboxed part of it to a PNG. Building the
 * canvas starts the SDL libraries, then makes the surface, an SDL software renderer on it and the
 * engine's renderer on top, and any step that fails throws. A caller then brackets its drawing
 * with BeginFrame and EndFrame and calls SavePng, which reads back what was drawn. The letterbox
 * computed once at construction places both the drawing and the read-back.
 */
#include "engine/backend/sdl/SoftwareCanvas.h"

#include <string>

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {
namespace {

// The image loader and the font renderer; software drawing needs no video driver at all.
class DrawingSession {
public:
    DrawingSession() {
        if (SDL_Init(0) != 0)
            throw BackendError(std::string("cannot start SDL: ") + SDL_GetError());
        IMG_Init(IMG_INIT_PNG);
        // A constructor that throws gets no destructor call, so SDL is shut down here, after the
        // message is copied out of the library.
        if (TTF_Init() != 0) {
            const std::string why = TTF_GetError();
            SDL_Quit();
            throw BackendError("cannot start SDL_ttf: " + why);
        }
    }
    ~DrawingSession() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;
};

}  // namespace

struct SoftwareCanvas::Impl {
    Options options;
    DrawingSession session;
    // Members are destroyed in reverse order: the engine's renderer goes first, then the SDL
    // renderer it draws with, then the surface, and the session last, so the libraries outlast
    // what was made with them.
    sdl::SurfacePtr surface;
    sdl::RendererPtr sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
    Letterbox output;

    explicit Impl(Options o) : options(std::move(o)) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                     SDL_PIXELFORMAT_RGBA32));
        // The session member is complete by now, so a throw from here on still runs its
        // destructor.
        if (!surface) throw BackendError(std::string("cannot make a picture: ") + SDL_GetError());
        sdlRenderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!sdlRenderer)
            throw BackendError(std::string("cannot draw into a picture: ") + SDL_GetError());
        // Atlas batching pays off on a GPU only; software draws each sprite as it comes.
        renderer =
            std::make_unique<SdlRenderer>(sdlRenderer.get(), FontFiles::Find(options.fontFolders),
                                          options.log, options.referenceSize, /*batching=*/false);
        renderer->SetResources(options.resources);
        output =
            Letterbox::Fit({static_cast<float>(options.width), static_cast<float>(options.height)},
                           options.referenceSize);
    }

    // Fractions are cut off, so an offset of 10.5 becomes 10. SavePng cuts the area size the same
    // way, which keeps its buffer in step with this rectangle.
    SDL_Rect Area() const {
        return {static_cast<int>(output.offset.x), static_cast<int>(output.offset.y),
                static_cast<int>(output.areaSize.x), static_cast<int>(output.areaSize.y)};
    }
};

SoftwareCanvas::SoftwareCanvas(Options options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SoftwareCanvas::~SoftwareCanvas() = default;

Renderer& SoftwareCanvas::renderer() { return *impl_->renderer; }

// As the window does: black bars where the canvas does not reach, the canvas in its viewport.
void SoftwareCanvas::BeginFrame() {
    SDL_Renderer* r = impl_->sdlRenderer.get();
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Rect area = impl_->Area();
    // From here on, drawing coordinates start at the area's top left corner.
    SDL_RenderSetViewport(r, &area);
    impl_->renderer->BeginCanvas(impl_->output.areaSize);
}

void SoftwareCanvas::EndFrame() {
    impl_->renderer->EndCanvas();
    SDL_RenderPresent(impl_->sdlRenderer.get());
}

bool SoftwareCanvas::SavePng(const std::filesystem::path& png) {
    Impl& m = *impl_;
    m.renderer->Flush();
    RgbaImage image;
    image.width = static_cast<int>(m.output.areaSize.x);
    image.height = static_cast<int>(m.output.areaSize.y);
    // Four bytes per pixel with no row padding, matching the pitch passed below: 540 x 960 takes
    // 2,073,600 bytes.
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    const SDL_Rect area = m.Area();
    std::string error;
    if (SDL_RenderReadPixels(m.sdlRenderer.get(), &area, SDL_PIXELFORMAT_RGBA32,
                             image.pixels.data(), image.width * 4) != 0)
        error = std::string("cannot read the picture: ") + SDL_GetError();
    else if (PngFile::Save(image, png, &error))
        return true;
    // Reached when either the read or the save fails, with the reason in error.
    LogBackendError(m.options.log, "screenshot " + png.string() + ": " + error);
    return false;
}

}  // namespace engine
