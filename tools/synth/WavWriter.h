#pragma once

#include <string>

#include "Buffer.h"

namespace synth {

// Writes a buffer as a RIFF/WAVE file: 16-bit signed PCM, one channel, the buffer's rate.
// Samples are clamped to [-1, 1] and rounded; returns false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buffer);

}  // namespace synth
