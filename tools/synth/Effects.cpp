#include "Effects.h"

#include <initializer_list>

#include "Biquad.h"
#include "Rng.h"
#include "Voice.h"

namespace synth {
namespace {

constexpr int kRate = 44100;
constexpr double kPeakDb = -1.0;

// A soft bell note: FM with a non-integer ratio gives the metallic shimmer of a chime.
Buffer Chime(double midi, double seconds, double brightness = 1.5) {
    return FmTone(kRate, seconds, NoteHz(midi), 3.5, brightness, 0.08, Envelope(0.003, 0.0, seconds / 5.0));
}

// A rounded game-style note: soft square with a quick attack and a short tail.
Buffer Blip(double midi, double seconds, Wave wave = Wave::SoftSquare) {
    Buffer b = Tone(kRate, seconds, Fixed(NoteHz(midi)), wave, Envelope(0.004, seconds * 0.35, seconds * 0.18));
    Biquad::Apply(b, Biquad::Kind::LowPass, 5000.0, 0.7);
    return b;
}

Buffer Finish(Buffer b, double db = kPeakDb, double fadeOut = 0.02) {
    b.fadeEdges(0.001, fadeOut);
    b.normalize(db);
    return b;
}

}  // namespace

Buffer MakeButton() {
    // A short round "pop": a sine falling in pitch, plus a faint higher partial for definition.
    Buffer out(kRate, 0.09);
    out.mix(Tone(kRate, 0.09, Glide(1100.0, 620.0, 0.05), Wave::Sine, Envelope(0.002, 0.01, 0.018)), 0.0);
    out.mix(Tone(kRate, 0.05, Fixed(2480.0), Wave::Sine, Envelope(0.001, 0.0, 0.008)), 0.0, 0.25f);
    return Finish(out, -2.0, 0.01);
}

Buffer MakeGameOver() {
    // Three falling notes and a low minor chord that fades: a gentle "oh no".
    Buffer out(kRate, 1.0);
    const double notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) out.mix(Blip(notes[i], 0.22, Wave::Triangle), 0.15 * i, 0.8f);
    for (double n : {48.0, 51.0, 55.0}) {
        out.mix(Tone(kRate, 0.55, Fixed(NoteHz(n)), Wave::Triangle, Envelope(0.01, 0.1, 0.12)), 0.45, 0.35f);
    }
    return Finish(out, kPeakDb, 0.08);
}

Buffer MakeNewScore() {
    // A quick rising major arpeggio topped by a sparkle.
    Buffer out(kRate, 0.7);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) out.mix(Blip(notes[i], 0.16), 0.07 * i, 0.55f);
    out.mix(Chime(91, 0.4, 1.2), 0.28, 0.35f);
    return Finish(out, kPeakDb, 0.06);
}

Buffer MakeCoinAdd() {
    // The familiar two-step coin: a short note and a longer, higher one.
    Buffer out(kRate, 0.38);
    out.mix(Blip(83, 0.07), 0.0, 0.6f);
    out.mix(Tone(kRate, 0.32, Fixed(NoteHz(88)), Wave::SoftSquare, Envelope(0.003, 0.06, 0.07)), 0.06, 0.6f);
    Biquad::Apply(out, Biquad::Kind::LowPass, 6000.0, 0.7);
    // Square tones are dense; a lower peak keeps it as loud to the ear as the others.
    return Finish(out, -4.0, 0.04);
}

Buffer MakeCardCreate() {
    // A rising filtered whoosh that lands on a bright chime.
    Rng rng(0xC4D0u);
    Buffer whoosh = Noise(kRate, 0.35, rng, Envelope(0.25, 0.0, 0.03));
    Biquad::Sweep(whoosh, Biquad::Kind::BandPass, 400.0, 12.0, 3.0);
    whoosh.normalize(-3.0);
    Buffer out(kRate, 0.75);
    out.mix(whoosh, 0.0, 0.6f);
    out.mix(Chime(84, 0.45, 1.3), 0.26, 0.6f);
    out.mix(Chime(91, 0.4, 1.0), 0.30, 0.35f);
    return Finish(out, kPeakDb, 0.06);
}

Buffer MakeCardDestroy() {
    // A falling crunch: low-passed noise sweeping down over a soft thud.
    Rng rng(0xDE57u);
    Buffer crunch = Noise(kRate, 0.4, rng, Envelope(0.005, 0.05, 0.08));
    Biquad::Sweep(crunch, Biquad::Kind::LowPass, 4000.0, 0.05, 1.2);
    crunch.normalize(-3.0);
    Buffer out(kRate, 0.5);
    out.mix(crunch, 0.0, 0.7f);
    out.mix(Tone(kRate, 0.35, Glide(180.0, 60.0, 0.25), Wave::Sine, Envelope(0.004, 0.03, 0.08)), 0.0, 0.7f);
    out.mix(Blip(62, 0.12, Wave::Triangle), 0.02, 0.3f);
    out.mix(Blip(55, 0.16, Wave::Triangle), 0.12, 0.3f);
    return Finish(out, kPeakDb, 0.05);
}

Buffer MakeHome() {
    // Two soft chime notes, a fifth apart, like a doorbell welcoming you back.
    Buffer out(kRate, 0.6);
    out.mix(Chime(79, 0.5, 1.0), 0.0, 0.6f);
    out.mix(Chime(84, 0.45, 1.0), 0.12, 0.6f);
    return Finish(out, kPeakDb, 0.06);
}

Buffer MakeFire() {
    // A tiny soft "pew": it plays on every tap, so it stays short, low in level and mellow.
    Buffer out(kRate, 0.075);
    out.mix(Tone(kRate, 0.075, Glide(1500.0, 480.0, 0.06), Wave::Triangle, Envelope(0.003, 0.012, 0.014)), 0.0);
    Biquad::Apply(out, Biquad::Kind::LowPass, 3500.0, 0.7);
    return Finish(out, -9.0, 0.012);
}

Buffer MakeCritical() {
    // A punchy strike: a deep falling thump, a noise crack and a bright metallic ping.
    Rng rng(0xC417u);
    Buffer out(kRate, 0.4);
    out.mix(Tone(kRate, 0.3, Glide(220.0, 50.0, 0.12), Wave::Sine, Envelope(0.002, 0.03, 0.06)), 0.0, 0.9f);
    Buffer crack = Noise(kRate, 0.12, rng, Envelope(0.001, 0.005, 0.02));
    Biquad::Apply(crack, Biquad::Kind::HighPass, 1500.0, 0.7);
    out.mix(crack, 0.0, 0.5f);
    out.mix(FmTone(kRate, 0.35, 1320.0, 2.76, 2.0, 0.05, Envelope(0.001, 0.0, 0.07)), 0.005, 0.3f);
    return Finish(out, kPeakDb, 0.04);
}

Buffer MakeConglaturaton() {
    // A short happy fanfare: a bouncing arpeggio and a sustained major chord with a sparkle.
    Buffer out(kRate, 1.0);
    const double melody[] = {72, 76, 79, 84};
    const double at[] = {0.0, 0.1, 0.2, 0.32};
    for (int i = 0; i < 4; ++i) out.mix(Blip(melody[i], i == 3 ? 0.5 : 0.13), at[i], 0.5f);
    for (double n : {60.0, 64.0, 67.0}) {
        out.mix(Tone(kRate, 0.62, Fixed(NoteHz(n)), Wave::Triangle, Envelope(0.02, 0.2, 0.12)), 0.32, 0.25f);
    }
    out.mix(Chime(96, 0.5, 1.0), 0.34, 0.25f);
    out.mix(Chime(91, 0.45, 1.0), 0.44, 0.2f);
    return Finish(out, kPeakDb, 0.1);
}

}  // namespace synth
