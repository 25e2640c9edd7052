/*
 * Encodes length-prefixed strings and enlarges the buffer for the header's writes, so one long
 * string can make it grow several times.
 */
#include "game/state/nrbf/WorkingBuffer.h"

#include <algorithm>
#include <cstring>

namespace tarvolin::nrbf {

namespace {

// The platform writer hands long strings to the stream in pieces of this size.
constexpr std::size_t kStringChunk = 256;

}  // namespace

void WorkingBuffer::WriteString(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    do {
        // Length 300 goes out as 0xAC, 0x02: its low seven bits with the high bit set, then the
        // rest.
        auto group = static_cast<uint8_t>(length & 0x7F);
        length >>= 7;
        WriteByte(length != 0 ? static_cast<uint8_t>(group | 0x80) : group);
    } while (length != 0);
    for (std::size_t at = 0; at < text.size(); at += kStringChunk) {
        Write(text.data() + at, std::min(kStringChunk, text.size() - at));
    }
}

void WorkingBuffer::Grow(std::size_t size) {
    std::size_t needed = length_ + size;
    // From a full 256 bytes, one more byte gives 512, while 1000 more give 1256.
    std::size_t grown = needed < kInitialCapacity ? kInitialCapacity : needed;
    if (grown < bytes_.size() * 2) grown = bytes_.size() * 2;
    bytes_.resize(grown, 0);
}

}  // namespace tarvolin::nrbf
