/*
 * Reads and flips the stored sound setting; Toggle asks IsOn, so both judge a stored value alike.
 */
#include "game/sound/SoundSwitch.h"

#include "engine/prefs/Preferences.h"

namespace tarvolin {

bool SoundSwitch::IsOn(const engine::Preferences* preferences) {
    return !preferences || preferences->GetInt(kKey, 1) == 1;
}

void SoundSwitch::Toggle(engine::Preferences& preferences) {
    preferences.SetInt(kKey, IsOn(&preferences) ? 0 : 1);
}

}  // namespace tarvolin
