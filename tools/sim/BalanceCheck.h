#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Report.h"

namespace tarvolin::sim {

// The balance report in the tables' README carries the time to every line's fifth level from a
// short, fixed simulation. The check runs it again with the tables as they are now and names
// every time that moved by more than the margin: a table change that moves the curve must come
// with a regenerated report.
struct BalanceCheck {
    static constexpr double kHours = 2;
    static constexpr std::uint64_t kSeed = 1;
    static constexpr double kMargin = 0.10;  // of the recorded time
    static constexpr const char* kBegin = "<!-- tarvolin-sim check begin -->";
    static constexpr const char* kEnd = "<!-- tarvolin-sim check end -->";

    // The fixed simulation: every player kind, kSeed, kHours.
    static Report Run(const std::function<void(double)>& progress = {});
    // The block written into the report between kBegin and kEnd.
    static std::string Block(const Report& report);
    // Replaces (or appends) the block in the file.
    static void Write(const std::filesystem::path& readme, const Report& report);
    // Problems found by comparing the file's block with `report`; empty when all is within the
    // margin.
    static std::vector<std::string> Compare(const std::filesystem::path& readme,
                                            const Report& report);
};

// Replaces the text between two marker lines in a file (appending both when absent).
void ReplaceBetweenMarkers(const std::filesystem::path& file, const std::string& begin,
                           const std::string& end, const std::string& body);

}  // namespace tarvolin::sim
