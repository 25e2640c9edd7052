#include "game/GameApp.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include "engine/platform/FromChars.h"
#include "game/AssetRoots.h"
#include "game/GameRun.h"

namespace tarvolin {
namespace {

// Far above any finger, and low enough that a run's taps stay countable.
constexpr float kMaxTapsPerSecond = 1000;

// The number must fill the whole text: "12" gives 12, while "12x" stops before the end and is
// refused.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FromChars(text.data(), end, value);
    // Only a text that is a number to its last character is called out of range; one that is too
    // large and also has trailing characters falls through to the "needs a number" message.
    if (ec == std::errc::result_out_of_range && ptr == end)
        throw std::invalid_argument(flag + " " + text + " is out of range");
    if (ec != std::errc() || ptr != end) throw std::invalid_argument(flag + " needs a number, not \"" + text + "\"");
    return value;
}

ScriptedPress ParsePress(const std::string& flag, const std::string& text) {
    const size_t colon = text.find(':');
    // Splits at the first colon, so a path may hold further colons. "900:" has its colon at index
    // 3 and size 4, so 3 + 1 >= 4 refuses the empty path.
    if (colon == std::string::npos || colon + 1 >= text.size())
        throw std::invalid_argument(flag + " needs FRAME:PATH, not \"" + text + "\"");
    ScriptedPress press{ParseNumber<long>(flag, text.substr(0, colon)), text.substr(colon + 1)};
    if (press.frame < 1) throw std::invalid_argument(flag + " needs a frame from 1 on");
    return press;
}

// "640x360" splits at index 3 into 640 and 360; "640x360x2" leaves "360x2" for the height, which
// ParseNumber refuses. The sizes are stored before the range check, which does no harm because a
// throw abandons the caller's half-filled options. The lower limit also keeps 0 free to mean that
// no size was asked for.
void ParseWindow(const std::string& flag, const std::string& text, GameOptions& options) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument(flag + " needs WxH, not \"" + text + "\"");
    options.windowWidth = ParseNumber<int>(flag, text.substr(0, x));
    options.windowHeight = ParseNumber<int>(flag, text.substr(x + 1));
    if (options.windowWidth < 90 || options.windowHeight < 90 || options.windowWidth > 16384 ||
        options.windowHeight > 16384)
        throw std::invalid_argument(flag + " needs a size from 90 to 16384 pixels a side");
}

// Options that cannot go together, or that do nothing without another, are refused rather than
// silently ignored.
void CheckCombinations(const std::set<std::string>& given, const GameOptions& options) {
    if (options.dataDir && options.dataDir->empty())
        throw std::invalid_argument("--data-dir needs a folder, not an empty text");
    // A recording has its own length.
    if (options.unpaced && !given.count("--frames") && options.replay.empty())
        throw std::invalid_argument(
            "--unpaced needs --frames N: a run with no end would add hours of play in seconds");
    if (!options.screenshot.empty() && !given.count("--frames"))
        throw std::invalid_argument(
            "--screenshot needs --frames N: the picture is of the run's last frame");
    if (options.replay.empty()) return;
    // A recording holds its seed, its input and its length: a replay takes none from elsewhere.
    for (const char* flag :
         {"--seed", "--frames", "--taps-per-second", "--press", "--record-input"})
        if (given.count(flag))
            throw std::invalid_argument(std::string("--replay plays the recording's own run: ") +
                                        flag + " cannot go with it");
}

}  // namespace

std::string GameUsage() {
    return "Usage: tarvolin [options]\n"
           "  --dev                 development mode (logo skip setting, screenshot key A,\n"
           "                        services silent, clear and restart on an unreadable save)\n"
           "  --data-dir DIR        keep the save and the log in DIR\n"
           "                        (default: $XDG_DATA_HOME/tarvolin or ~/.local/share/tarvolin)\n"
           "  --seed N              seed the random source (replays a run)\n"
           "  --headless            run without a window or sound (no display needed); at real\n"
           "                        time, or at once with --frames or --replay\n"
           "  --frames N            quit after N frames\n"
           "  --screenshot FILE     save the last frame of a --frames run as a PNG (headless\n"
           "                        runs draw that frame in software); exit 1 if it cannot be\n"
           "                        written\n"
           "  --taps-per-second R   tap the play field R times a second, 0 to 1000 (demos, tests)\n"
           "  --press FRAME:PATH    at frame FRAME, press and release the control at PATH under\n"
           "                        the main canvas, e.g. 900:GameView/ButtonUpgrade (repeatable)\n"
           "  --window WxH          open the window (or the headless picture) at W by H pixels;\n"
           "                        the canvas keeps its shape\n"
           "  --assets DIR          load the game's assets from DIR (repeatable; default: the\n"
           "                        share/tarvolin folder beside the program's own folder, or\n"
           "                        the build's own assets)\n"
           "  --unpaced             step a --frames (or --replay) window run as fast as the\n"
           "                        machine allows; the game still moves 1/40 s a frame, so the\n"
           "                        run ends as a paced one would\n"
           "  --record-input FILE   write the seed and every input, frame by frame, to FILE\n"
           "  --replay FILE         play a recorded run again: its seed, input and length\n"
           "  --help                show this text\n";
}

GameOptions ParseGameOptions(const std::vector<std::string>& args) {
    GameOptions options;
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        given.insert(flag);
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--dev") options.development = true;
        else if (flag == "--headless") options.headless = true;
        else if (flag == "--help" || flag == "-h") options.help = true;
        else if (flag == "--data-dir") options.dataDir = value();
        else if (flag == "--seed") options.seed = ParseNumber<std::uint64_t>(flag, value());
        else if (flag == "--frames") {
            options.frames = ParseNumber<long>(flag, value());
            if (options.frames < 1) throw std::invalid_argument("--frames needs a positive number");
        }
        else if (flag == "--screenshot") options.screenshot = value();
        else if (flag == "--taps-per-second") options.tapsPerSecond = ParseNumber<float>(flag, value());
        else if (flag == "--assets") options.assetRoots.emplace_back(value());
        else if (flag == "--press") options.presses.push_back(ParsePress(flag, value()));
        else if (flag == "--window") ParseWindow(flag, value(), options);
        else if (flag == "--unpaced") options.unpaced = true;
        else if (flag == "--record-input") options.recordInput = value();
        else if (flag == "--replay") options.replay = value();
        else throw std::invalid_argument("unknown option " + flag + " (try --help)");
    }
    // Written so that nan, which fails every comparison, is refused too.
    if (!(options.tapsPerSecond >= 0 && options.tapsPerSecond <= kMaxTapsPerSecond))
        throw std::invalid_argument("--taps-per-second needs a rate from 0 to " +
                                    std::to_string(static_cast<int>(kMaxTapsPerSecond)));
    CheckCombinations(given, options);
    if (options.assetRoots.empty()) options.assetRoots = DefaultAssetRoots();
    return options;
}

// Constructing the GameRun already opens the data folder and boots the scene, so a failure there
// leaves as an exception rather than as an exit status. The run is destroyed after Play has given
// its status.
int RunGame(const GameOptions& options, const BackendFactory& makeBackend) {
    GameRun run(options, makeBackend);
    return run.Play();
}

}  // namespace tarvolin
