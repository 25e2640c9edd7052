#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Simulation.h"

namespace tarvolin::sim {

// What several seeds of the same players say together: medians over the seeds.
class Report {
public:
    explicit Report(std::vector<SimulationResult> results);

    // Median game seconds for `kind` to reach `level` on `line` ("HeroBullet", "Weapon2",
    // "Achievement5"), over the seeds that reached it; none when no seed did.
    std::optional<double> TimeTo(PlayerKind kind, const std::string& line, int level) const;
    // How many of the kind's seeds reached it.
    int SeedsReaching(PlayerKind kind, const std::string& line, int level) const;

    // The printed table: per player, the time to levels 1, 2, 3, 5, 10, 20, 30, 50 of each line
    // and to each achievement step, then steel and power per minute hour by hour.
    std::string Table() const;
    // Every level of every line and every achievement step, one row each.
    std::string TableCsv() const;
    // "player,line,seconds" for every line's fifth level that the median seed reached.
    std::string FifthLevelsCsv() const;

    const std::vector<SimulationResult>& results() const { return results_; }
    std::vector<PlayerKind> Kinds() const;
    int Seeds(PlayerKind kind) const;

private:
    std::vector<SimulationResult> results_;
    // (kind, line, level) -> the seconds of each seed that reached it
    std::map<std::tuple<int, std::string, int>, std::vector<double>> reached_;
    std::vector<std::string> lines_;  // in table order, achievements last
};

// "1h 05m", "12m 30s", "45s"
std::string FormatDuration(double seconds);

}  // namespace tarvolin::sim
