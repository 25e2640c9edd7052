/*
 * Renders the looping background tune by adding synthesised notes into one 30-second buffer.
 * MakeMusic walks the fixed score bar by bar and mixes in three pad notes, two bass notes, the
 * melody and four shaker hits at times counted from the bar's start. Each mix asks for wrapping,
 * so a tail from the last bar lands on the first. The level is set once at the end, because the
 * peak is known only after the whole sum exists.
 */
#include "Music.h"

#include <array>
#include <vector>

#include "Biquad.h"
#include "Rng.h"
#include "Voice.h"

namespace synth {
namespace {

constexpr int kRate = 22050;
// At 96 beats a minute a beat lasts 0.625 s, so a bar lasts 2.5 s and twelve bars 30 s.
constexpr double kBeat = 60.0 / 96.0;
// Must equal the number of rows in Score(), which MakeMusic indexes with no bounds check.
constexpr int kBars = 12;
constexpr double kBar = 4.0 * kBeat;

struct Note {
    // Counted from the start of the bar, not of the tune: 3.5 falls 2.1875 s into the bar.
    double beat;
    double midi;
    double beats;
};

struct Bar {
    std::array<double, 3> chord;
    double bass;
    std::vector<Note> melody;
};

// I-vi-IV-V and friends; the last bar ends on the dominant so the loop falls back home.
const std::vector<Bar>& Score() {
    static const std::vector<Bar> bars = {
        {{60, 64, 67}, 48, {{0, 76, 1}, {1, 79, 1}, {2, 84, 1.5}, {3.5, 83, 0.5}}},
        {{57, 60, 64}, 45, {{0, 81, 1.5}, {1.5, 79, 0.5}, {2, 76, 2}}},
        {{57, 60, 65}, 41, {{0, 77, 1}, {1, 81, 1}, {2, 84, 1}, {3, 81, 1}}},
        {{55, 59, 62}, 43, {{0, 79, 1.5}, {1.5, 77, 0.5}, {2, 74, 2}}},
        {{60, 64, 67}, 48, {{0, 76, 0.5}, {0.5, 77, 0.5}, {1, 79, 1}, {2, 76, 1}, {3, 72, 1}}},
        {{55, 59, 64}, 40, {{0, 71, 1}, {1, 76, 1}, {2, 79, 2}}},
        {{57, 60, 65}, 41, {{0, 81, 1}, {1, 79, 0.5}, {1.5, 77, 0.5}, {2, 81, 2}}},
        {{55, 59, 62}, 43, {{0, 83, 1}, {1, 86, 1}, {2, 83, 1}, {3, 79, 1}}},
        {{57, 60, 64}, 45, {{0, 84, 1.5}, {1.5, 83, 0.5}, {2, 81, 1}, {3, 76, 1}}},
        {{57, 60, 65}, 41, {{0, 77, 1}, {1, 81, 1}, {2, 84, 2}}},
        {{57, 62, 65}, 38, {{0, 86, 1}, {1, 84, 1}, {2, 81, 1}, {3, 77, 1}}},
        {{55, 59, 62}, 43, {{0, 79, 1}, {1, 83, 1}, {2, 74, 2}}},
    };
    return bars;
}

Buffer PadNote(double midi) {
    // Two slightly detuned triangles with a slow swell: a soft, warm pad.
    const double seconds = kBar + 1.5;
    // The fall starts at 0.45 + 1.9 = 2.35 s, just before the next chord enters at 2.5 s, so
    // chords overlap. At the buffer's end, 4.0 s, the level is down to about 1%.
    const Envelope env(0.45, kBar - 0.6, 0.35);
    Buffer b = Tone(kRate, seconds, Fixed(NoteHz(midi) * 0.998), Wave::Triangle, env);
    b.mix(Tone(kRate, seconds, Fixed(NoteHz(midi) * 1.003), Wave::Triangle, env), 0.0);
    Biquad::Apply(b, Biquad::Kind::LowPass, 1600.0, 0.7);
    return b;
}

Buffer BassNote(double midi) {
    const double seconds = 2.0 * kBeat + 0.6;
    Buffer b = Tone(kRate, seconds, Fixed(NoteHz(midi)), Wave::Triangle,
                    Envelope(0.01, 1.2 * kBeat, 0.12));
    Biquad::Apply(b, Biquad::Kind::LowPass, 700.0, 0.7);
    return b;
}

Buffer MelodyNote(const Note& n) {
    // A mellow electric-piano pluck: FM with a harmonic ratio and a quickly fading index.
    const double seconds = n.beats * kBeat + 0.9;
    // Longer notes also ring longer: the release constant is about 0.32 s for one beat and 0.455 s
    // for two.
    return FmTone(kRate, seconds, NoteHz(n.midi), 2.0, 1.1, 0.12,
                  Envelope(0.006, 0.05, 0.18 + 0.22 * n.beats * kBeat));
}

// The generator is passed by reference so that its state moves on and successive hits get
// different noise.
Buffer Shaker(Rng& rng, double level) {
    Buffer b = Noise(kRate, 0.06, rng, Envelope(0.004, 0.0, 0.012));
    Biquad::Apply(b, Biquad::Kind::HighPass, 6000.0, 0.7);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(level);
    return b;
}

}  // namespace

Buffer MakeMusic() {
    Buffer out(kRate, kBars * kBar);
    Rng rng(0x30510u);
    const auto& bars = Score();
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * kBar;
        const Bar& b = bars[static_cast<std::size_t>(bar)];
        for (double n : b.chord) out.mix(PadNote(n), t0, 0.10f, true);
        out.mix(BassNote(b.bass), t0, 0.30f, true);
        // Beat three answers the root a fifth higher in even bars and an octave higher in odd
        // ones: bar 0 plays 48, then 55.
        out.mix(BassNote(b.bass + (bar % 2 == 0 ? 7 : 12)), t0 + 2 * kBeat, 0.22f, true);
        for (const Note& n : b.melody) out.mix(MelodyNote(n), t0 + n.beat * kBeat, 0.22f, true);
        // Odd eighths are the off-beats, at 0.5, 1.5, 2.5 and 3.5 beats; the second and fourth are
        // louder.
        for (int eighth = 1; eighth < 8; eighth += 2) {
            out.mix(Shaker(rng, eighth == 3 || eighth == 7 ? 0.06 : 0.035), t0 + eighth * 0.5 * kBeat, 1.0f, true);
        }
    }
    // Quiet under the effects: the peak stays 6 dB below full scale.
    out.normalize(-6.0);
    return out;
}

}  // namespace synth
