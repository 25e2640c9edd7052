#pragma once

#include "Buffer.h"

namespace synth {

// The game's short effects, each at 44100 Hz and already normalised.
Buffer MakeButton();
Buffer MakeGameOver();
Buffer MakeNewScore();
Buffer MakeCoinAdd();
Buffer MakeCardCreate();
Buffer MakeCardDestroy();
Buffer MakeHome();
Buffer MakeFire();
Buffer MakeCritical();
Buffer MakeConglaturaton();

}  // namespace synth
