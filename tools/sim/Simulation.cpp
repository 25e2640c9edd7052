#include "Simulation.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/GameApp.h"
#include "game/GameSession.h"
#include "game/ScriptedTapper.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"

namespace tarvolin::sim {
namespace {

// Game time moves by this fixed step however long a frame takes to compute.
constexpr float kFrameSeconds = 1.0f / 40;
constexpr double kSampleSeconds = 60;

Sample TakeSample(double seconds, const Shopper& shopper, float tapsPerSecond) {
    const DataManager::UserData& user = DataManager::instance().userData();
    Sample s;
    s.seconds = seconds;
    s.steel = std::stod(user.steel.ToString());
    // Steel held drops with each purchase, so the spent steel is added back: 30 held and 170 spent
    // make 200 earned. The sum is taken in BigInteger before it is rounded to a double.
    s.steelEarned = std::stod((user.steel + shopper.spent()).ToString());
    s.powerPerSecond = PowerPerSecond(tapsPerSecond);
    // Same order as lineNames in Result, as both come from AllLines; the CSV columns match by
    // position alone.
    for (const LineId& id : AllLines()) s.levels.push_back(LevelOf(id));
    return s;
}

// Splits at plain commas with no quoting, so names must not contain one. Empty fields in the
// middle are kept, but a trailing comma adds no field: "a,b," gives two.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

}  // namespace

struct Simulation::Parts {
    PlayerKind kind;
    std::uint64_t seed;
    engine::HeadlessBackend backend;
    engine::MemoryPreferences preferences;
    engine::Log log{{.file = std::nullopt, .toStderr = false, .capture = false}};
    // Declared after the backend, preferences and log that it is built with, so it is destroyed
    // before them.
    std::unique_ptr<GameSession> session;
    // Not owned here: the component belongs to the player node in the session's scene.
    Shopper* shopper = nullptr;
    long frame = 0;
    std::vector<Sample> samples;
    double wallSeconds = 0;
};

Simulation::Simulation(PlayerKind kind, std::uint64_t seed) : parts_(std::make_unique<Parts>()) {
    parts_->kind = kind;
    parts_->seed = seed;
    GameOptions game;
    game.seed = seed;
    game.headless = true;
    game.assetRoots = {TARVOLIN_ASSET_DIR, TARVOLIN_GENERATED_ASSET_DIR};
    parts_->session =
        std::make_unique<GameSession>(game, parts_->backend, parts_->preferences, parts_->log);
    parts_->session->Boot();
    engine::Node& player = parts_->session->scene().root().CreateChild("SimPlayer");
    // The tapper also walks a new player through the guide, so every kind starts from zero.
    player.AddComponent<ScriptedTapper>(StyleOf(kind).tapsPerSecond);
    parts_->shopper = &player.AddComponent<Shopper>(kind);
}

// Defined here because Parts must be a complete type where the unique_ptr deletes it.
Simulation::~Simulation() = default;

// Computed from the frame count instead of summed step by step, so rounding errors do not pile up
// over a long run.
double Simulation::seconds() const { return parts_->frame * static_cast<double>(kFrameSeconds); }

void Simulation::Advance(double seconds, const std::function<void(double)>& progress) {
    const auto wallStart = std::chrono::steady_clock::now();
    const float taps = StyleOf(parts_->kind).tapsPerSecond;
    // 1/40 is not exact as a float, and 60 / kFrameSeconds comes out just under 2400. Adding 0.5
    // before the cast gives 2400 where plain truncation would give 2399.
    const long framesPerSample = static_cast<long>(kSampleSeconds / kFrameSeconds + 0.5);
    // The requested time counts from the current frame, not from the start of the run.
    const long end = parts_->frame + static_cast<long>(seconds / kFrameSeconds + 0.5);
    auto lastReport = wallStart;
    for (;; ++parts_->frame) {
        // The size check stops a later call from sampling the same frame twice. After 60 seconds
        // the frame is 2400 with 2 samples stored; the next call starts there, finds 2 <= 1 false
        // and moves on.
        if (parts_->frame % framesPerSample == 0 &&
            parts_->samples.size() <= static_cast<size_t>(parts_->frame / framesPerSample)) {
            parts_->samples.push_back(TakeSample(this->seconds(), *parts_->shopper, taps));
            const auto now = std::chrono::steady_clock::now();
            // Progress is reported at sample points and at most about twice a second of real time.
            if (progress && now - lastReport > std::chrono::milliseconds(500)) {
                progress(this->seconds());
                lastReport = now;
            }
        }
        // Leaving the loop after the sampling step means the final minute is included: two hours
        // give 121 samples, indices 0 to 120, and Report reads index 120 for hour 2.
        if (parts_->frame >= end) break;
        parts_->session->Frame(kFrameSeconds);
    }
    // Adds up over repeated calls, as the frame count does.
    parts_->wallSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (progress) progress(this->seconds());
}

SimulationResult Simulation::Result() const {
    SimulationResult result;
    result.kind = parts_->kind;
    result.seed = parts_->seed;
    result.seconds = seconds();
    result.wallSeconds = parts_->wallSeconds;
    for (const LineId& id : AllLines()) result.lineNames.push_back(id.Name());
    result.samples = parts_->samples;
    result.reached = parts_->shopper->reached();
    return result;
}

SimulationResult Simulate(const SimulationOptions& options) {
    Simulation simulation(options.kind, options.seed);
    simulation.Advance(options.seconds, options.progress);
    return simulation.Result();
}

std::string SecondsText(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string SimulationResult::SamplesCsv(bool header) const {
    std::ostringstream out;
    out.precision(17);
    if (header) {
        out << "player,seed,seconds,steel,steelEarned,powerPerSecond";
        for (const std::string& name : lineNames) out << ',' << name;
        out << '\n';
    }
    for (const Sample& s : samples) {
        out << StyleOf(kind).name << ',' << seed << ',' << SecondsText(s.seconds) << ',' << s.steel
            << ',' << s.steelEarned << ',' << s.powerPerSecond;
        for (int32_t level : s.levels) out << ',' << level;
        out << '\n';
    }
    return out.str();
}

std::string SimulationResult::ReachedCsv(bool header) const {
    std::ostringstream out;
    out.precision(17);
    if (header) out << "player,seed,line,level,seconds\n";
    for (const Shopper::Reached& r : reached)
        out << StyleOf(kind).name << ',' << seed << ',' << r.line << ',' << r.level << ','
            << SecondsText(r.seconds) << '\n';
    return out.str();
}

// Rebuilds one run from its two CSV texts. Kind and seed come from the last sample row, so rows of
// different runs must not be mixed. The wall time is not in the CSV and is not restored.
SimulationResult SimulationResult::FromCsv(const std::string& samples, const std::string& reached) {
    SimulationResult result;
    std::stringstream in(samples);
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error("no samples");
    const std::vector<std::string> header = Split(line);
    // Six fixed columns come first, and the names of the lines start at the seventh.
    result.lineNames.assign(header.begin() + 6, header.end());
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line);
        if (f.size() != header.size()) throw std::runtime_error("a sample row of the wrong width");
        result.kind = PlayerKindFromName(f[0]);
        result.seed = std::stoull(f[1]);
        Sample s{std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), {}};
        for (size_t i = 6; i < f.size(); ++i) s.levels.push_back(std::stoi(f[i]));
        result.samples.push_back(std::move(s));
    }
    // Takes the time of the last sample, which can be short of the real end: a run of 90 seconds
    // comes back as about 60.
    if (!result.samples.empty()) result.seconds = result.samples.back().seconds;
    std::stringstream r(reached);
    // Skips the header line; an empty text simply yields no entries.
    std::getline(r, line);
    while (std::getline(r, line)) {
        const std::vector<std::string> f = Split(line);
        if (f.size() != 5) throw std::runtime_error("a reached row of the wrong width");
        // The first two fields, player and seed, are passed over because the samples have already
        // set them.
        result.reached.push_back({f[2], std::stoi(f[3]), std::stod(f[4])});
    }
    return result;
}

}  // namespace tarvolin::sim
