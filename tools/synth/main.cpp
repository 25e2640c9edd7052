// tarvolin-synth: writes the game's sound effects and music as WAV files into a folder.
// Usage: tarvolin-synth <output-dir>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "WavWriter.h"

namespace {

// The name serves as both the file stem and the printed label. The sound is rendered when make is
// called, so the loop holds one buffer at a time.
struct Recipe {
    const char* name;
    std::function<synth::Buffer()> make;
};

// Converts a linear level to decibels below full scale: 0.5 gives about -6. Silence gets -200,
// since the logarithm of zero is minus infinity.
double ToDb(float v) { return v > 0.0f ? 20.0 * std::log10(v) : -200.0; }

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, while 1 marks a folder or file that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is not an error, so the tool can be run again over its earlier
    // output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tarvolin-synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const Recipe recipes[] = {
        {"Button", synth::MakeButton},         {"GameOver", synth::MakeGameOver},
        {"NewScore", synth::MakeNewScore},     {"CoinAdd", synth::MakeCoinAdd},
        {"CardCreate", synth::MakeCardCreate}, {"CardDestroy", synth::MakeCardDestroy},
        {"Home", synth::MakeHome},             {"Fire", synth::MakeFire},
        {"Critical", synth::MakeCritical},     {"Conglaturaton", synth::MakeConglaturaton},
        {"Music", synth::MakeMusic},
    };
    int failures = 0;
    for (const auto& r : recipes) {
        const synth::Buffer b = r.make();
        const auto path = dir / (std::string(r.name) + ".wav");
        // One failed file does not stop the rest; it is counted and turns the final exit code into
        // 1.
        if (!synth::WriteWav(path.string(), b)) {
            std::fprintf(stderr, "tarvolin-synth: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-14s %6.3f s  %5d Hz  peak %6.1f dBFS  rms %6.1f dBFS\n", r.name, b.seconds(),
                    b.sampleRate(), ToDb(b.peak()), ToDb(b.rms()));
    }
    return failures == 0 ? 0 : 1;
}
