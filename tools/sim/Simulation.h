#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimPlayer.h"

namespace tarvolin::sim {

// One player's state at a moment of game time.
struct Sample {
    double seconds = 0;
    double steel = 0;             // held
    double steelEarned = 0;       // held plus spent, since the start
    double powerPerSecond = 0;    // the income its levels give
    std::vector<int32_t> levels;  // by AllLines()
};

struct SimulationResult {
    PlayerKind kind = PlayerKind::Tapper;
    std::uint64_t seed = 0;
    double seconds = 0;                  // game time simulated
    double wallSeconds = 0;              // what it took
    std::vector<std::string> lineNames;  // the columns of Sample::levels
    std::vector<Sample> samples;         // one a game minute, the first at 0
    std::vector<Shopper::Reached> reached;

    // "kind,seed,seconds,steel,steelEarned,powerPerSecond,<line>..." rows, and
    // "kind,seed,line,level,seconds" rows; both with their header when `header` is set.
    std::string SamplesCsv(bool header) const;
    std::string ReachedCsv(bool header) const;
    // Reads back what the two CSV texts hold (one player, one seed).
    static SimulationResult FromCsv(const std::string& samples, const std::string& reached);
};

struct SimulationOptions {
    PlayerKind kind = PlayerKind::Tapper;
    std::uint64_t seed = 1;
    double seconds = 3600;
    // Called about once a second of wall time with the game seconds done.
    std::function<void(double gameSeconds)> progress;
};

// The real game headless and unpaced, on an in-memory store, from a new player's first frame,
// with the scripted player of the given kind; it moves only when told to.
class Simulation {
public:
    Simulation(PlayerKind kind, std::uint64_t seed);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Plays on for `seconds` of game time, sampling every game minute.
    void Advance(double seconds, const std::function<void(double gameSeconds)>& progress = {});
    double seconds() const;
    // Everything so far (the last sample is at the last whole minute).
    SimulationResult Result() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Game seconds as the CSV files write them: to the millisecond, without trailing zeros
// ("44", "5.025"). The game clock adds up float frame steps, and its last digits are noise.
std::string SecondsText(double seconds);

// A whole simulation in one call.
SimulationResult Simulate(const SimulationOptions& options);

}  // namespace tarvolin::sim
