#include "engine/backend/sdl/SdlBackend.h"

#include <cmath>
#include <optional>

#include "engine/backend/Input.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/PointerTranslator.h"
#include "engine/backend/sdl/RasterCache.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

namespace {

// SDL, its image loader and its font renderer, up for as long as the backend lives.
class SdlSession {
public:
    SdlSession() {
        // No timer subsystem: the backend never sets an SDL timer, and it starts a thread.
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw BackendError(std::string("cannot start SDL video: ") + SDL_GetError());
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) {
            // The message is copied before SDL_Quit because TTF_GetError returns a pointer into
            // memory SDL owns. SDL_Quit is called here since a constructor that throws never gets
            // its destructor run.
            const std::string why = TTF_GetError();
            SDL_Quit();
            throw BackendError("cannot start SDL_ttf: " + why);
        }
    }
    ~SdlSession() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Keys the game does not use give nullopt, and Translate drops them. Android's Back button counts
// as Escape and the keypad's Enter as Enter. These are keycodes, so A follows the keyboard layout
// rather than a fixed key position.
std::optional<Key> MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_a:
            return Key::A;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_F12:
            return Key::F12;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Members are destroyed from the last to the first, so their order is a rule: the audio goes
// first, then the SdlRenderer before the raster cache it points to, then the SDL renderer before
// its window, and the session shuts SDL down after them all. A throw halfway through the
// constructor unwinds in the same order.
struct SdlBackend::Impl {
    Options options;
    SdlSession session;
    sdl::WindowPtr window;
    sdl::RendererPtr sdlRenderer;
    std::unique_ptr<RasterCache> rasterCache;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    Letterbox output;            // in renderer pixels
    PointerTranslator pointers;  // in window points
    Uint64 start = 0;
    double frequency = 1;
    // Nothing clears this again, so once it is set every later PollEvents returns false.
    bool quit = false;

    explicit Impl(Options o);
    void CreateRenderer();
    void UpdateLetterboxes();
    double PaintBars(bool backgroundPainted);
    bool Batching() const;
    void Translate(const SDL_Event& e, Input& input);
    void Push(Input& input, std::optional<PointerEvent> event) {
        if (event) input.PushPointer(*event);
    }
    // The viewport, the bars and the read-back share this one rectangle, cut to whole pixels here,
    // so their edges meet without a gap or an overlap.
    SDL_Rect Area() const {
        return {static_cast<int>(output.offset.x), static_cast<int>(output.offset.y),
                static_cast<int>(output.areaSize.x), static_cast<int>(output.areaSize.y)};
    }
};

SdlBackend::Impl::Impl(Options o) : options(std::move(o)) {
    // The hints come before the window because SDL reads the batching hint when it creates a
    // renderer and the compositor hint when it creates an X11 window. The back-button hint makes
    // Android send Back as a key event, which MapKey needs.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
    if (!window) throw BackendError(std::string("cannot open the window: ") + SDL_GetError());
    // An eighth of the default 720x1280 canvas each way, so the smallest window keeps its shape.
    SDL_SetWindowMinimumSize(window.get(), 90, 160);
    CreateRenderer();
    // Needs the SDL renderer to exist already: Batching() may ask it whether it is accelerated.
    renderer = std::make_unique<SdlRenderer>(sdlRenderer.get(),
                                             FontFiles::Find(options.fontFolders), options.log,
                                             options.referenceSize, Batching());
    renderer->SetResources(options.resources);
    if (!options.cacheFolder.empty()) {
        rasterCache = std::make_unique<RasterCache>(
            RasterCache::Options{.folder = options.cacheFolder / "art", .log = options.log});
        renderer->SetRasterCache(rasterCache.get());
    }
    // The device opens while the first frames are drawn: it would hold them back otherwise.
    audio = std::make_unique<SdlAudio>(options.log, options.audio, SdlAudio::Opening::InBackground);
    // Zero for NowSeconds, taken after the window and renderer are up so that their start-up time
    // is not counted.
    start = SDL_GetPerformanceCounter();
    frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Events can be polled before the first BeginFrame, and the pointers need a letterbox by then.
    UpdateLetterboxes();
}

// Losing the GPU is only logged; it is an error when the software renderer fails too. Vsync is
// asked of the hardware renderer alone.
void SdlBackend::Impl::CreateRenderer() {
    if (!options.software) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED |
                             (options.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
        sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, flags));
        if (!sdlRenderer)
            LogBackendInfo(options.log, std::string("no hardware renderer (") + SDL_GetError() +
                                            "); drawing in software");
    }
    if (!sdlRenderer)
        sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!sdlRenderer)
        throw BackendError(std::string("cannot create a renderer: ") + SDL_GetError());
}

void SdlBackend::Impl::UpdateLetterboxes() {
    // On a high-density screen a 540x960 window may have 1080x1920 pixels: a 720x1280 canvas is
    // then drawn at 1.5 times its size, while mouse positions, which come in points, relate to it
    // at 0.75. One letterbox could not serve both.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
    output = Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, options.referenceSize);
    SDL_GetWindowSize(window.get(), &w, &h);
    pointers.SetLetterbox(
        Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, options.referenceSize));
}

// Black goes only where the canvas does not: the whole window when no camera painted the last
// frame, otherwise the bars alone, so every pixel of a frame is written once.
double SdlBackend::Impl::PaintBars(bool backgroundPainted) {
    // Returns the number of pixels written. The caller must have reset the viewport first, as the
    // bars are in window pixels.
    SDL_Renderer* r = sdlRenderer.get();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    if (!backgroundPainted) {
        SDL_RenderClear(r);
        return static_cast<double>(output.window.x) * output.window.y;
    }
    double pixels = 0;
    const SDL_Rect area = Area();
    const int w = static_cast<int>(output.window.x), h = static_cast<int>(output.window.y);
    // Top and bottom span the full width and the sides only the canvas height, so corners are not
    // painted twice. For a 720x1280 area at x 140 in a 1000x1280 window, the first two have no
    // height and are skipped, and the sides are 140 wide each: 358400 pixels.
    const SDL_Rect bars[] = {{0, 0, w, area.y},
                             {0, area.y + area.h, w, h - area.y - area.h},
                             {0, area.y, area.x, area.h},
                             {area.x + area.w, area.y, w - area.x - area.w, area.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        SDL_RenderFillRect(r, &bar);
        pixels += static_cast<double>(bar.w) * bar.h;
    }
    return pixels;
}

bool SdlBackend::Impl::Batching() const {
    if (options.drawing == Drawing::Immediate) return false;
    if (options.drawing == Drawing::Batched) return true;
    // Automatic: batch only on an accelerated renderer; a failed query counts as not accelerated.
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdlRenderer.get(), &info) == 0 &&
           (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

void SdlBackend::Impl::Translate(const SDL_Event& e, Input& input) {
    using Type = PointerEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateLetterboxes();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events already report them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Push(input,
                 pointers.Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up,
                                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Push(input, pointers.Mouse(Type::Move, {static_cast<float>(e.motion.x),
                                                    static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEWHEEL: {
            // Precise steps, so a touchpad's small swipes add up as they come.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.PushWheel(pointers.Wheel(
                {static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)},
                {e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const Type type = e.type == SDL_FINGERDOWN ? Type::Down
                              : e.type == SDL_FINGERUP ? Type::Up
                                                       : Type::Move;
            Push(input, pointers.Finger(type, static_cast<long long>(e.tfinger.fingerId),
                                        {e.tfinger.x, e.tfinger.y}));
            break;
        }
        case SDL_KEYDOWN:
            if (auto key = MapKey(e.key.keysym.sym); key && e.key.repeat == 0) input.PressKey(*key);
            break;
        case SDL_KEYUP:
            if (auto key = MapKey(e.key.keysym.sym)) input.ReleaseKey(*key);
            break;
        default:
            break;
    }
}

SdlBackend::SdlBackend(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
SdlBackend::~SdlBackend() = default;

bool SdlBackend::PollEvents(Input& input) {
    if (impl_->quit) return false;
    // Done every frame so that music asked for while the device was opening starts even if the
    // game makes no further sound call.
    impl_->audio->CheckOpened();
    // The pointer's letterbox follows the size-change events in the queue itself.
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Translate(e, input);
    return !impl_->quit;
}

Renderer* SdlBackend::renderer() { return impl_->renderer.get(); }

// The canvas goes straight into the window, scaled by the renderer and placed by the viewport:
// a texture in between would cost a full-screen copy every frame.
void SdlBackend::BeginFrame() {
    Impl& m = *impl_;
    m.UpdateLetterboxes();
    SDL_Renderer* r = m.sdlRenderer.get();
    // The bars need the whole window, so target and viewport are reset before PaintBars and the
    // canvas viewport is set after it. Blending is off for the bars, which are opaque, and back on
    // for the sprites.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    const double barPixels = m.PaintBars(m.renderer->paintedBackground());
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Rect area = m.Area();
    SDL_RenderSetViewport(r, &area);
    m.renderer->BeginCanvas(m.output.areaSize);
    // Must follow BeginCanvas, which sets the frame's pixel count to zero.
    m.renderer->CountPixels(barPixels);
}

void SdlBackend::Present() {
    Impl& m = *impl_;
    m.renderer->EndCanvas();
    SDL_RenderPresent(m.sdlRenderer.get());
    // Between frames the viewport is the whole output. SDL's renderer maps each finger event into
    // the viewport as the event is queued, which would put the letterbox on touches a second
    // time; over the whole output that mapping changes nothing, and the pointer translator maps
    // fingers once, from the window, as it does the mouse.
    SDL_RenderSetViewport(m.sdlRenderer.get(), nullptr);
}

double SdlBackend::NowSeconds() {
    // Subtracting the integer counters before converting keeps the precision that large tick
    // values would lose as doubles.
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) / impl_->frequency;
}

void SdlBackend::WaitUntil(double seconds) {
    // Sleep for the bulk of the wait and yield for the last millisecond, which sleeps overshoot.
    for (double left = seconds - NowSeconds(); left > 0; left = seconds - NowSeconds()) {
        // With 10.5 ms left it sleeps 9 ms (9.5 cut to a whole number), measures again, and yields
        // through the rest. A time already past returns at once.
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        else
            SDL_Delay(0);
    }
}

void SdlBackend::SetKeepAwake(bool keepAwake) {
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

Audio& SdlBackend::audio() { return *impl_->audio; }

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(impl_->window.get(), width, height);
    // The size-change event is handled only at the next poll, so pointers would be mapped with the
    // old size until then.
    impl_->UpdateLetterboxes();
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->sdlRenderer.get(), &info) != 0) return "unknown";
    return info.name;
}

RgbaImage SdlBackend::ReadCanvas() {
    Impl& m = *impl_;
    // Sprites still queued in the batch are not in the target yet and would be missing from the
    // image.
    m.renderer->Flush();
    RgbaImage image;
    image.width = static_cast<int>(m.output.areaSize.x);
    image.height = static_cast<int>(m.output.areaSize.y);
    if (image.empty()) return {};
    // Four bytes a pixel with no padding between rows, matching the pitch given below: 720x1280
    // takes 3686400 bytes. The casts make the product size_t, so it cannot overflow an int.
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    // Read-back rectangles are in window pixels, not relative to the viewport. On a GPU this is
    // the frame being drawn (the application reads before Present); in software the window's
    // surface also keeps the last frame presented.
    const SDL_Rect all = m.Area();
    const bool ok = SDL_RenderReadPixels(m.sdlRenderer.get(), &all, SDL_PIXELFORMAT_RGBA32,
                                         image.pixels.data(), image.width * 4) == 0;
    if (!ok) {
        LogBackendError(m.options.log,
                        std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& png) {
    const RgbaImage image = ReadCanvas();
    std::string error;
    if (PngFile::Save(image, png, &error)) return true;
    LogBackendError(impl_->options.log, "screenshot " + png.string() + ": " + error);
    return false;
}

bool SdlBackend::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    LogBackendError(impl_->options.log, std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
}

RenderStats SdlBackend::stats() const { return impl_->renderer->stats(); }

}  // namespace engine
