#pragma once

#include "Buffer.h"

namespace synth {

// The background tune: twelve calm bars at 96 beats a minute (30 s) at 22050 Hz. Every note
// tail that runs past the end continues at the start, so the file loops without a seam.
Buffer MakeMusic();

}  // namespace synth
