#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <tuple>

namespace tarvolin::sim {
namespace {

// Takes a copy because it sorts. The list must not be empty, since n / 2 - 1 would wrap around;
// callers pass lists from reached_, which hold at least one time, or check first. {10, 30, 20}
// gives 20, and {10, 30, 20, 40} gives (20 + 30) / 2 = 25.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kShownLevels[] = {1, 2, 3, 5, 10, 20, 30, 50};

}  // namespace

std::string FormatDuration(double seconds) {
    char text[32];
    // Rounding comes before the unit is chosen, so 59.6 becomes 60 and prints as "1m 00s", not
    // "60s". From an hour up the seconds are dropped: 3661 prints as "1h 01m".
    const long s = std::lround(seconds);
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ldh %02ldm", s / 3600, s % 3600 / 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ldm %02lds", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lds", s);
    return text;
}

Report::Report(std::vector<SimulationResult> results) : results_(std::move(results)) {
    // Kinds() lists the kinds as it first meets them, so this order also decides the order of the
    // players in the output.
    std::sort(results_.begin(), results_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.kind, a.seed) < std::tie(b.kind, b.seed);
    });
    std::set<std::string> achievements;
    for (const SimulationResult& r : results_) {
        for (const std::string& name : r.lineNames)
            if (std::find(lines_.begin(), lines_.end(), name) == lines_.end())
                lines_.push_back(name);
        // Only the first time a level is reached counts.
        std::set<std::pair<std::string, int>> seen;
        for (const Shopper::Reached& e : r.reached) {
            // insert reports false for a pair already seen, so a result adds at most one time to a
            // key. SeedsReaching relies on this when it takes the size of the list as a count of
            // seeds.
            if (!seen.insert({e.line, e.level}).second) continue;
            reached_[{static_cast<int>(r.kind), e.line, e.level}].push_back(e.seconds);
            // Achievement names are held back in their own set so that they can be appended after
            // the upgrade lines.
            if (e.line.rfind("Achievement", 0) == 0)
                achievements.insert(e.line);
            else if (std::find(lines_.begin(), lines_.end(), e.line) == lines_.end())
                lines_.push_back(e.line);
        }
    }
    std::vector<std::string> sorted(achievements.begin(), achievements.end());
    // Shorter names go first so that the numbers sort by value: "Achievement2" comes before
    // "Achievement10", which a plain text comparison would reverse.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    lines_.insert(lines_.end(), sorted.begin(), sorted.end());
}

std::vector<PlayerKind> Report::Kinds() const {
    std::vector<PlayerKind> kinds;
    for (const SimulationResult& r : results_)
        if (std::find(kinds.begin(), kinds.end(), r.kind) == kinds.end()) kinds.push_back(r.kind);
    return kinds;
}

int Report::Seeds(PlayerKind kind) const {
    return static_cast<int>(
        std::count_if(results_.begin(), results_.end(),
                      [&](const SimulationResult& r) { return r.kind == kind; }));
}

std::optional<double> Report::TimeTo(PlayerKind kind, const std::string& line, int level) const {
    const auto it = reached_.find({static_cast<int>(kind), line, level});
    if (it == reached_.end()) return std::nullopt;
    return Median(it->second);
}

int Report::SeedsReaching(PlayerKind kind, const std::string& line, int level) const {
    const auto it = reached_.find({static_cast<int>(kind), line, level});
    return it == reached_.end() ? 0 : static_cast<int>(it->second.size());
}

std::string Report::Table() const {
    std::ostringstream out;
    char cell[64];
    for (PlayerKind kind : Kinds()) {
        const int seeds = Seeds(kind);
        // The longest run of this kind; it bounds the hourly rows below.
        double span = 0;
        for (const SimulationResult& r : results_)
            if (r.kind == kind) span = std::max(span, r.seconds);
        out << "player " << StyleOf(kind).name << ": " << seeds << " seed(s), "
            << FormatDuration(span) << " of game time, " << StyleOf(kind).tapsPerSecond
            << " taps a second; median time to each level (level 1 = first purchase; '-' not "
               "reached"
            << ", '*' not by every seed)\n";
        std::snprintf(cell, sizeof cell, "  %-14s", "line \\ level");
        out << cell;
        for (int level : kShownLevels) {
            std::snprintf(cell, sizeof cell, " %9d", level);
            out << cell;
        }
        out << '\n';
        for (const std::string& line : lines_) {
            // The row is built apart from the output, so a line for which no shown level was
            // reached leaves no row at all.
            bool any = false;
            std::ostringstream row;
            std::snprintf(cell, sizeof cell, "  %-14s", line.c_str());
            row << cell;
            for (int level : kShownLevels) {
                const std::optional<double> t = TimeTo(kind, line, level);
                any |= t.has_value();
                std::string text = t ? FormatDuration(*t) : "-";
                // The median covers just the seeds that arrived. With times 100 and 200 from two
                // of three seeds the cell shows 150 seconds as "2m 30s*".
                if (t && SeedsReaching(kind, line, level) < seeds) text += "*";
                std::snprintf(cell, sizeof cell, " %9s", text.c_str());
                row << cell;
            }
            if (any) out << row.str() << '\n';
        }
        out << "  hour   steel/min (median)   power/min (median)   steel held\n";
        // Steps by one hour for spans up to 12 hours and by four beyond that (1, 5, 9, 13 and so
        // on). The extra second keeps the last row when the span ends a fraction short of a full
        // hour.
        for (double hour = 1; hour * 3600 <= span + 1; hour += (span > 12 * 3600 ? 4 : 1)) {
            std::vector<double> steel, power, held;
            for (const SimulationResult& r : results_) {
                if (r.kind != kind) continue;
                // Samples are one game minute apart starting at zero, so hour 2 is index 120. The
                // hour starts at 1, which keeps at - 1 in range below.
                const size_t at = static_cast<size_t>(hour * 60);
                if (at >= r.samples.size()) continue;
                // steelEarned is a running total, so the difference is the income of the one
                // minute before the hour, not an average over the hour.
                steel.push_back(r.samples[at].steelEarned - r.samples[at - 1].steelEarned);
                power.push_back(r.samples[at].powerPerSecond * 60);
                held.push_back(r.samples[at].steel);
            }
            // Median needs at least one value, and there is none when no run of this kind has a
            // sample at this hour.
            if (steel.empty()) continue;
            std::snprintf(cell, sizeof cell, "  %4.0f %20.4g %20.4g %12.4g\n", hour, Median(steel),
                          Median(power), Median(held));
            out << cell;
        }
        out << '\n';
    }
    return out.str();
}

std::string Report::TableCsv() const {
    std::ostringstream out;
    out.precision(10);
    out << "player,line,level,medianSeconds,seedsReaching,seeds\n";
    for (const auto& [key, times] : reached_) {
        const auto& [kind, line, level] = key;
        const PlayerKind k = static_cast<PlayerKind>(kind);
        out << StyleOf(k).name << ',' << line << ',' << level << ',' << SecondsText(Median(times))
            << ',' << times.size() << ',' << Seeds(k) << '\n';
    }
    return out.str();
}

std::string Report::FifthLevelsCsv() const {
    std::ostringstream out;
    out.precision(10);
    out << "player,line,seconds\n";
    // A line is written when more than half of the seeds reached level 5: of four seeds, three are
    // enough and two are not. The same test ensures that TimeTo has a value to dereference.
    for (PlayerKind kind : Kinds())
        for (const std::string& line : lines_)
            if (line.rfind("Achievement", 0) != 0 && 2 * SeedsReaching(kind, line, 5) > Seeds(kind))
                out << StyleOf(kind).name << ',' << line << ','
                    << std::lround(*TimeTo(kind, line, 5)) << '\n';
    return out.str();
}

}  // namespace tarvolin::sim
