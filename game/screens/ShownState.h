#pragma once

#include <string>

namespace engine {
class Preferences;
}  // namespace engine

namespace tarvolin {

// What the player sees and holds, in a few words: which screen is in front, the tutorial page
// shown, steel and touches. A host page reads it to follow the game (its own tests, a title).
struct ShownState {
    std::string screen;  // "LogoView", "TutorialView", "GameView", "MenuView", ...; "" before any
    int tutorial = -1;   // the tutorial page shown, -1 when none is
    std::string steel = "0", touches = "0";

    bool operator==(const ShownState&) const = default;
    // {"screen":"GameView","tutorial":-1,"steel":"1234","touches":"56"}
    std::string Json() const;
};

// Reads the screens and the player record of the running game; empty before they exist.
ShownState ReadShownState();

// The steel and touches of the player record as `store` holds it, which may lag behind the
// running game by the hits since its last save; "0" for a record it lacks or cannot read.
ShownState ReadSavedState(const engine::Preferences& store);

}  // namespace tarvolin
