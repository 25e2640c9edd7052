#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "service/Storage.h"

namespace service {

// A record as uploaded is at most this long; the game's own are a few kilobytes.
inline constexpr std::size_t kMaxRecordBytes = 256 * 1024;

struct RecordProblem {
    std::string error;   // short code
    std::string reason;  // a sentence for the client
};

// Reads the three records with the game's own record reader. A record that does not decode,
// or is too long, is a RecordProblem naming it; otherwise the summary of the player record,
// dated `now`.
std::variant<SaveSummary, RecordProblem> CheckRecords(const SaveRecords& records, std::int64_t now);

}  // namespace service
