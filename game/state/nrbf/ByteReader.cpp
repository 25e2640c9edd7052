/*
 * Holds the variable-length reads and the failure paths of the byte reader, which share one
 * advancing offset.
 */
#include "game/state/nrbf/ByteReader.h"

namespace tarvolin::nrbf {

std::string ByteReader::String(std::string_view what) {
    uint32_t length = 0;
    for (int group = 0;; ++group) {
        if (group == 5) Fail(std::string(what) + ": its length prefix is longer than 5 bytes");
        uint8_t byte = U8(what);
        // Each byte adds seven bits, lowest first: 0x96 0x01 gives 22 + (1 << 7) = 150.
        length |= uint32_t{byte & 0x7Fu} << (7 * group);
        if ((byte & 0x80) == 0) {
            // The fifth byte is shifted by 28, so 0x07 is the most that keeps the length at or
            // below 2^31 - 1.
            if (group == 4 && byte > 0x07) Fail(std::string(what) + ": its length is beyond 2^31");
            break;
        }
    }
    auto bytes = Bytes(length, what);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Returns a view into the input, not a copy.
std::span<const uint8_t> ByteReader::Bytes(std::size_t size, std::string_view what) {
    Need(size, what);
    auto span = bytes_.subspan(offset_, size);
    offset_ += size;
    return span;
}

void ByteReader::FailShort(std::size_t size, std::string_view what) const {
    Fail("the stream ends inside " + std::string(what) + " (" + std::to_string(size) +
         " bytes needed, " + std::to_string(remaining()) + " left)");
}

void ByteReader::Fail(std::string_view message) const {
    throw NrbfError("byte " + std::to_string(offset_) + ": " + std::string(message));
}

}  // namespace tarvolin::nrbf
