#pragma once

namespace engine {
class Backend;
}

namespace tarvolin {

// Puts the logo screen's first frame (its backdrop and title) in the window at once, before the
// game's scenes, sounds and tables load, so a new window is never left black meanwhile. A
// backend that draws nothing is left alone.
void ShowStartupSplash(engine::Backend& backend);

}  // namespace tarvolin
