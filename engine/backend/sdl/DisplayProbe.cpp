#include "engine/backend/sdl/DisplayProbe.h"

#include <string>

#include "engine/backend/sdl/QuietStderr.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace engine {

bool DisplayAvailable() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return true;
    std::string name;
    {
        // Each driver tried on the way says why it failed; the caller says it once.
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        name = driver ? driver : "";
    }
    const bool display = !name.empty() && name != "offscreen" && name != "dummy";
    // Video stays up for the window that follows: connecting to the display a second time
    // would cost the start tens of milliseconds. SDL_Quit at the end takes it down.
    if (!display) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return display;
}

}  // namespace engine
