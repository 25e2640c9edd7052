#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// The stored form of a record: Base64 of the whole working buffer the stream was written into.
class RecordText {
public:
    // A record is a few kilobytes; text far beyond that is not decoded at all.
    static constexpr std::size_t kMaxTextLength = 4 * 1024 * 1024;

    static std::string Encode(const nrbf::Graph& graph);
    // Throws RecordError naming what was wrong (length, Base64, stream).
    static nrbf::Graph Decode(std::string_view text);
};

}  // namespace tarvolin
