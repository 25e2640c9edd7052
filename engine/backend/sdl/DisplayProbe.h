#pragma once

namespace engine {

// Whether a window opened now would be seen: SDL falls back to an invisible off-screen driver
// when there is no desktop, and a game there would seem to hang. A driver chosen on purpose
// through SDL_VIDEODRIVER (tests pick "dummy" or "offscreen") counts as a display.
// When there is one, SDL's video is left started for the window that follows.
bool DisplayAvailable();

}  // namespace engine
