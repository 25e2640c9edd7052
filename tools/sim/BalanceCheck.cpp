/*
 * Simulates each player style for a fixed span with a fixed seed and keeps the resulting
 * fifth-level times as a marked block inside a text file. Run produces the report, Block renders
 * it between the markers, and Write puts it in the file. Compare reads the block back and lists
 * where a fresh report differs. Block and Compare must agree on the markers, the csv fence and the
 * column order.
 */
#include "BalanceCheck.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tarvolin::sim {
namespace {

// Binary mode keeps line ends as they are, so rewriting the file leaves the text around the block
// unchanged.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "player,line" -> seconds, from the CSV lines of the block.
std::map<std::string, double> ParseFifthLevels(const std::string& csv) {
    std::map<std::string, double> times;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        // Finds the second comma: "a,b,12.5" gives the key "a,b" and the time 12.5. Lines with
        // fewer than two commas, blank ones included, are skipped.
        const size_t second = line.find(',', line.find(',') + 1);
        if (second == std::string::npos) continue;
        times[line.substr(0, second)] = std::stod(line.substr(second + 1));
    }
    return times;
}

}  // namespace

Report BalanceCheck::Run(const std::function<void(double)>& progress) {
    std::vector<SimulationResult> results;
    // Simulated seconds of the players already finished. Adding it makes progress run on across
    // players instead of starting again at zero for each.
    double done = 0;
    for (const PlayerStyle& style : PlayerStyles()) {
        results.push_back(Simulate({.kind = style.kind,
                                    .seed = kSeed,
                                    .seconds = kHours * 3600,
                                    .progress = [&](double s) {
                                        if (progress) progress(done + s);
                                    }}));
        done += kHours * 3600;
    }
    return Report(std::move(results));
}

std::string BalanceCheck::Block(const Report& report) {
    std::ostringstream out;
    out << kBegin << "\n"
        << "Time to every line's fifth level, seed " << kSeed << ", " << kHours
        << " hours of game time per player. `scripts/test` (through ctest) simulates this again "
           "and "
        << "fails when a time moves by more than " << kMargin * 100
        << " % or a line reaches its fifth level in one run and not the other: after changing the "
        << "tables, regenerate with `tarvolin-sim --write-check assets/CSV/README.md`.\n\n"
        << "```csv\n"
        << report.FifthLevelsCsv() << "```\n"
        << kEnd << "\n";
    return out.str();
}

// The markers are replaced along with what lies between them, so body has to bring its own or the
// next call will not find the place. Without a complete pair, body is appended after the existing
// text.
void ReplaceBetweenMarkers(const std::filesystem::path& file, const std::string& begin,
                           const std::string& end, const std::string& body) {
    std::string text = ReadFile(file);
    const size_t from = text.find(begin);
    const size_t to = from == std::string::npos ? from : text.find(end, from);
    if (from == std::string::npos || to == std::string::npos) {
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += "\n" + body;
    } else {
        size_t after = to + end.size();
        // Takes the line end after the end marker too, because Block ends with one; otherwise
        // every rewrite would add an empty line.
        if (after < text.size() && text[after] == '\n') ++after;
        text.replace(from, after - from, body);
    }
    // Truncates the file, so this comes only after the whole text has been read and rebuilt in
    // memory.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void BalanceCheck::Write(const std::filesystem::path& readme, const Report& report) {
    ReplaceBetweenMarkers(readme, kBegin, kEnd, Block(report));
}

// An empty result means the report agrees with the file; a missing block counts as a problem.
std::vector<std::string> BalanceCheck::Compare(const std::filesystem::path& readme,
                                               const Report& report) {
    const std::string text = ReadFile(readme);
    const size_t from = text.find(kBegin), to = text.find(kEnd);
    const size_t csv = text.find("```csv\n", from);
    if (from == std::string::npos || to == std::string::npos || csv == std::string::npos ||
        csv > to)
        return {readme.string() +
                " has no balance check block; write one with tarvolin-sim --write-check"};
    // 7 is the length of the opening fence with its line end, so the CSV starts right behind it.
    const size_t csvEnd = text.find("```", csv + 7);
    const std::map<std::string, double> recorded =
        ParseFifthLevels(text.substr(csv + 7, csvEnd - csv - 7));
    const std::map<std::string, double> now = ParseFifthLevels(report.FifthLevelsCsv());
    std::vector<std::string> problems;
    for (const auto& [key, seconds] : recorded) {
        const auto it = now.find(key);
        if (it == now.end()) {
            problems.push_back(key + ": reached level 5 at " + FormatDuration(seconds) +
                               " in the report, not at all now");
        } else if (std::abs(it->second - seconds) > kMargin * seconds) {
            // The margin is relative to the recorded time: were kMargin 0.05, a recorded 1000
            // seconds would accept 950 to 1050.
            problems.push_back(key + ": level 5 at " + FormatDuration(it->second) +
                               ", the report says " + FormatDuration(seconds));
        }
    }
    // The loop above walks the recorded keys only, so lines reached just in the new run need this
    // second pass.
    for (const auto& [key, seconds] : now)
        if (!recorded.count(key))
            problems.push_back(key + ": now reaches level 5 at " + FormatDuration(seconds) +
                               ", the report says not within the span");
    return problems;
}

}  // namespace tarvolin::sim
