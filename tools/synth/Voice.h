#pragma once

#include <functional>

#include "Buffer.h"
#include "Envelope.h"
#include "Rng.h"

namespace synth {

enum class Wave { Sine, Triangle, SoftSquare, SoftSaw };

// Frequency in Hz as a function of time since the note began, for pitch sweeps.
using FrequencyCurve = std::function<double(double)>;

// A tone of `seconds` whose pitch follows `frequency`, shaped by `envelope`. Square and saw
// are built from harmonics below a quarter of the sample rate, so they never alias harshly.
Buffer Tone(int sampleRate, double seconds, const FrequencyCurve& frequency, Wave wave,
            const Envelope& envelope);

// A two-operator FM tone (carrier `frequency`, modulator at `ratio` times it) whose modulation
// index falls from `index` to zero with time constant `indexTau`: bells, chimes, plucks.
Buffer FmTone(int sampleRate, double seconds, double frequency, double ratio, double index,
              double indexTau, const Envelope& envelope);

// White noise shaped by `envelope`.
Buffer Noise(int sampleRate, double seconds, Rng& rng, const Envelope& envelope);

// Pitch of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

// A steady `hz`.
FrequencyCurve Fixed(double hz);

// Exponential glide from `from` to `to` Hz over `seconds`, then holding `to`.
FrequencyCurve Glide(double from, double to, double seconds);

}  // namespace synth
